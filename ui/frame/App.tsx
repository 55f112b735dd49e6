import { Navigator } from './navigator/Navigator';
import { StartGate } from './StartGate';

/** The page: start screens until the server answers, then the navigator. */
export function App() {
  return (
    <StartGate>
      <Navigator />
    </StartGate>
  );
}
