import { beforeEach, describe, expect, it } from 'vitest';
import { isSessionValid } from './request';
import { readTokenPayload } from './session';

const NOW = Date.UTC(2025, 3, 1, 10, 0, 0);
const NOW_SECONDS = NOW / 1000;

function base64Url(text: string): string {
  const bytes = new TextEncoder().encode(text);
  const binary = Array.from(bytes, (b) => String.fromCharCode(b)).join('');
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function tokenWith(payload: unknown): string {
  return `${base64Url('{"alg":"HS256","typ":"JWT"}')}.${base64Url(JSON.stringify(payload))}.c2lnbmF0dXJl`;
}

beforeEach(() => {
  localStorage.clear();
});

describe('isSessionValid', () => {
  it('is false with no token stored', () => {
    expect(isSessionValid(NOW)).toBe(false);
  });

  it.each([
    ['no exp', { sub: 'admin', cid: 1 }, true],
    ['a text exp', { sub: 'admin', exp: '1' }, true],
    ['exp one second past', { sub: 'admin', exp: NOW_SECONDS - 1 }, false],
    ['exp exactly now', { sub: 'admin', exp: NOW_SECONDS }, true],
    ['exp one hour ahead', { sub: 'admin', exp: NOW_SECONDS + 3600 }, true],
    ['a payload that is not an object', 42, true],
  ])('payload with %s', (_case, payload, valid) => {
    const token = tokenWith(payload);
    localStorage.setItem('erp_token', token);

    expect(isSessionValid(NOW)).toBe(valid);
    // An expired token is forgotten; a valid one stays for the next call.
    expect(localStorage.getItem('erp_token')).toBe(valid ? token : null);
  });

  it.each([
    ['no dots at all', 'garbage'],
    ['a payload outside the base64 alphabet', 'aGVhZA.%%%.c2ln'],
    ['a payload that is not JSON', `aGVhZA.${base64Url('not json')}.c2ln`],
    ['an empty payload', 'aGVhZA..c2ln'],
    ['bytes that are not UTF-8', `aGVhZA.${btoa('\xff\xfe{}')}.c2ln`],
  ])('unreadable token (%s): false, and the token stays stored', (_case, token) => {
    localStorage.setItem('erp_token', token);

    expect(isSessionValid(NOW)).toBe(false);
    expect(localStorage.getItem('erp_token')).toBe(token);
  });

  it('decodes a base64url payload that holds "-" and "_", unpadded', () => {
    const token = tokenWith({ sub: '~~~?>>a', exp: NOW_SECONDS - 1 });
    const payloadPiece = token.split('.')[1];
    expect(payloadPiece).toMatch(/-/);
    expect(payloadPiece).toMatch(/_/);
    expect(payloadPiece.length % 4).not.toBe(0);
    localStorage.setItem('erp_token', token);

    // Read correctly, so the past exp is seen and the token removed.
    expect(isSessionValid(NOW)).toBe(false);
    expect(localStorage.getItem('erp_token')).toBeNull();
  });

  it('reads names outside ASCII as UTF-8', () => {
    expect(readTokenPayload(tokenWith({ sub: 'राम', exp: 1 }))).toEqual({ sub: 'राम', exp: 1 });
  });
});
