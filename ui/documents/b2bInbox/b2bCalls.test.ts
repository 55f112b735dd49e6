import { describe, expect, it } from 'vitest';
import { sourceLabel } from './b2bCalls';

describe('inbox source', () => {
  it.each([
    ['', 'B2B'],
    ['   ', 'B2B'],
    ['E-Invoice File', 'E-Invoice File'],
    ['Tavrello: Kaveri ERP', 'Tavrello: Kaveri ERP'],
  ])('%j shows as %j', (source, shown) => {
    expect(sourceLabel({ software_source: source })).toBe(shown);
  });
});
