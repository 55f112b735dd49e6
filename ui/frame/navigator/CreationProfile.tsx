import { CompanyProfile } from '../../admin/companyProfile/CompanyProfile';
import type { SetScreen } from './screenTypes';

/**
 * The company profile opened from the login page to create a company. Nobody
 * is logged in, so the only way on is back to the login (whose list is then
 * asked for again and shows the new company).
 */
export function CreationProfile({ onBack }: { onBack(): void }) {
  const setScreen: SetScreen = (name) => {
    if (name === 'Back') onBack();
  };
  return <CompanyProfile screenName="CompanyProfile" setScreen={setScreen} companyId={null} />;
}
