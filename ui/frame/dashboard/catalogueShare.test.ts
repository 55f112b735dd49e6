import { describe, expect, it } from 'vitest';
import { catalogueLink, catalogueMessage, catalogueShareAddress, PUBLIC_CATALOGUE_SITE } from './catalogueShare';

describe('catalogue sharing', () => {
  it.each([
    [7, `${PUBLIC_CATALOGUE_SITE}/7`],
    [null, `${PUBLIC_CATALOGUE_SITE}/1`],
    [undefined, `${PUBLIC_CATALOGUE_SITE}/1`],
  ])('company %s links to %s', (id, expected) => {
    expect(catalogueLink(id)).toBe(expected);
  });

  it.each([
    ['Sharma Traders', 'Sharma Traders'],
    ['', 'our company'],
    [null, 'our company'],
  ])('names the company %s as %s', (name, shown) => {
    expect(catalogueMessage(name, 'L')).toBe(
      `Hello Sir! Here is the updated Live Inventory of ${shown}. 🔗 *Check Current Stock & Price Now:* L`,
    );
  });

  it('the chat address carries the whole message, URL-encoded, as its text', () => {
    const address = new URL(catalogueShareAddress(3, 'A & B Co.'));
    expect(address.searchParams.get('text')).toBe(catalogueMessage('A & B Co.', catalogueLink(3)));
    expect(address.search).not.toContain(' ');
    expect(address.search).toContain('%26');
  });
});
