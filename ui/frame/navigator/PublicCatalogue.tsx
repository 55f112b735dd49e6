import { Brand, Logo } from '../Brand';
import { CenteredCard } from '../CenteredCard';

export const CATALOGUE_PATH_PREFIX = '/catalog/share/';

/** The company id of a catalogue link ("/catalog/share/7" → "7"), or null for any other path. */
export function catalogueCompanyId(pathname: string): string | null {
  if (!pathname.startsWith(CATALOGUE_PATH_PREFIX)) return null;
  const segments = pathname.split('/').filter((segment) => segment !== '');
  const last = segments[segments.length - 1] ?? '';
  try {
    return decodeURIComponent(last);
  } catch {
    return last;
  }
}

/**
 * What a shared catalogue link shows. The public catalogue service is not part
 * of this program; until a company publishes there, the page says so plainly.
 */
export function PublicCatalogue({ publicCompanyId }: { publicCompanyId: string }) {
  return (
    <CenteredCard label="Public catalogue">
      <Logo />
      <Brand />
      <h2 className="title" style={{ marginTop: 12 }}>
        Live Catalogue
      </h2>
      <p className="muted">
        Company ID: <strong className="mono">{publicCompanyId || '-'}</strong>
      </p>
      <p className="lead" style={{ marginBottom: 0 }}>
        The public catalogue is not published for this company yet.
      </p>
    </CenteredCard>
  );
}
