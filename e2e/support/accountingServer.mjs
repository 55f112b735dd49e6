// Starts the real tavrello-server on a fresh data folder and waits until it
// says it accepts connections.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { SERVER_PORT, UI_ORIGIN, serverBinary } from './paths.mjs';

const READY_LINE = /tavrello-server listening on /;
const START_LIMIT_MS = 20_000;

export async function startAccountingServer({ host, port = SERVER_PORT } = {}) {
  if (!existsSync(serverBinary)) {
    throw new Error(`${serverBinary} is missing; build it first (cmake --build build --target tavrello-server)`);
  }
  const dataDir = await mkdtemp(join(tmpdir(), 'tavrello-e2e-'));
  const args = ['--port', String(port), '--data-dir', dataDir];
  if (host) args.push('--host', host);
  const child = spawn(serverBinary, args, {
    env: { ...process.env, TAVRELLO_ALLOWED_ORIGINS: UI_ORIGIN },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));

  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`server did not start:\n${output}`)), START_LIMIT_MS);
    const watch = (chunk) => {
      output += chunk;
      if (READY_LINE.test(output)) {
        clearTimeout(timer);
        resolve();
      }
    };
    child.stdout.setEncoding('utf8').on('data', watch);
    child.stderr.setEncoding('utf8').on('data', watch);
    exited.then(({ code, signal }) => {
      clearTimeout(timer);
      reject(new Error(`server exited (${code ?? signal}) before listening:\n${output}`));
    });
  });

  return {
    dataDir,
    output: () => output,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
      await rm(dataDir, { recursive: true, force: true });
    },
  };
}
