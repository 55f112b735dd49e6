import { CompanyList } from './CompanyList';
import { LanPanel } from './LanPanel';
import { StartGate } from './StartGate';

/**
 * The page: start screens until the server answers, then the first screen.
 * The login and the screen navigator take the place of the company list.
 */
export function App() {
  return (
    <StartGate>
      <CompanyList />
      <LanPanel loggedIn={false} />
    </StartGate>
  );
}
