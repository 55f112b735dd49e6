import { useEffect, useState } from 'react';
import { browser } from '../browser';
import { Modal } from '../widgets/Modal';
import { childPath, parentPath } from './folderPaths';
import { browseFolders, fetchCurrentPath, saveDataPath } from './loginCalls';

export const PATH_SAVED_ALERT =
  '✅ Path saved as DEFAULT!\n\nPlease RESTART the software to load companies from this new location.';
export const BROWSE_REFUSED_ALERT = 'Access Denied or Folder not found!';
export const SERVER_ERROR_ALERT = 'Server Error';

/**
 * The server's data folder: shown, typed, or picked in the folder browser. A
 * new folder takes effect when the server next starts, which the alert says.
 */
export function DataPathBox() {
  const [currentPath, setCurrentPath] = useState('');
  const [typedPath, setTypedPath] = useState('');
  const [browserOpen, setBrowserOpen] = useState(false);

  useEffect(() => {
    let current = true;
    fetchCurrentPath().then(
      (answer) => {
        if (!current || !answer.success || typeof answer.currentPath !== 'string' || !answer.currentPath) return;
        setCurrentPath(answer.currentPath);
        setTypedPath(answer.currentPath);
      },
      (error) => console.warn('the data path could not be read', error),
    );
    return () => {
      current = false;
    };
  }, []);

  const setPath = async () => {
    if (typedPath === '') return;
    try {
      await saveDataPath(typedPath);
      browser.alert(PATH_SAVED_ALERT);
      setCurrentPath(typedPath);
    } catch {
      browser.alert(SERVER_ERROR_ALERT);
    }
  };

  const chosenInBrowser = (path: string) => {
    setCurrentPath(path);
    setTypedPath(path);
    setBrowserOpen(false);
  };

  return (
    <section className="box data-path" aria-label="Data Path (Directory)">
      <h2 className="box-title">
        Data Path (Directory)
        {currentPath && currentPath !== typedPath && (
          <span className="muted small data-path-current"> · now {currentPath}</span>
        )}
      </h2>
      <div className="row">
        <input
          className="input mono"
          type="text"
          value={typedPath}
          placeholder="e.g. D:\TavrelloData"
          aria-label="Data path"
          spellCheck={false}
          onChange={(event) => setTypedPath(event.target.value)}
        />
        <button className="btn btn-secondary" type="button" onClick={setPath}>
          Set Path
        </button>
        <button className="btn btn-secondary" type="button" onClick={() => setBrowserOpen(true)}>
          Browse...
        </button>
      </div>
      {browserOpen && <FolderBrowser onClose={() => setBrowserOpen(false)} onChosen={chosenInBrowser} />}
    </section>
  );
}

/**
 * Folder picker over the server's file system, opened at the list of drives (or
 * at `startPath`). By default its last button saves the data path; a caller that
 * only wants a folder chosen passes `onPick`, which gets the path instead.
 */
export function FolderBrowser({
  onClose,
  onChosen,
  title = 'Select Data Path',
  startPath = '',
  pickLabel = 'Set Path',
  onPick,
  errorAlert = SERVER_ERROR_ALERT,
}: {
  onClose(): void;
  onChosen?(path: string): void;
  title?: string;
  startPath?: string;
  pickLabel?: string;
  onPick?(path: string): void;
  errorAlert?: string;
}) {
  const [browsingPath, setBrowsingPath] = useState('');
  const [folders, setFolders] = useState<string[]>([]);

  const browse = async (path: string) => {
    try {
      const answer = await browseFolders(path);
      if (!answer.success) {
        browser.alert(BROWSE_REFUSED_ALERT);
        return;
      }
      const names = Array.isArray(answer.folders) ? answer.folders.filter((name) => typeof name === 'string') : [];
      setFolders(names);
      setBrowsingPath(typeof answer.currentPath === 'string' ? answer.currentPath : path);
    } catch {
      browser.alert(errorAlert);
    }
  };

  useEffect(() => {
    browse(startPath);
    // Opened once, at the folder it was given.
  }, []);

  const setPath = async () => {
    if (onPick) {
      onPick(browsingPath);
      return;
    }
    try {
      await saveDataPath(browsingPath);
    } catch {
      browser.alert(SERVER_ERROR_ALERT);
      return;
    }
    browser.alert(PATH_SAVED_ALERT);
    onChosen?.(browsingPath);
  };

  const atDrives = browsingPath === '';
  return (
    <Modal label={title} onClose={onClose} wide>
      <h2 className="modal-title">{title}</h2>
      <div className="folder-location">
        <span className="mono folder-location-text">📍 {atDrives ? 'This PC (Select Drive)' : browsingPath}</span>
        {!atDrives && (
          <button className="btn btn-secondary btn-small" type="button" onClick={() => browse(parentPath(browsingPath))}>
            ↑ Up
          </button>
        )}
      </div>
      <ul className="folder-list" aria-label="Folders">
        {folders.length === 0 ? (
          <li className="empty-state">No folders inside this path.</li>
        ) : (
          folders.map((name) => (
            <li key={name}>
              <button className="folder-entry" type="button" onClick={() => browse(childPath(browsingPath, name))}>
                <span aria-hidden="true">{atDrives ? '💽' : '📁'}</span> <span className="mono">{name}</span>
              </button>
            </li>
          ))
        )}
      </ul>
      <div className="modal-actions">
        <button className="btn btn-secondary" type="button" onClick={onClose}>
          Cancel
        </button>
        <button className="btn btn-primary" type="button" disabled={atDrives} onClick={setPath}>
          {pickLabel}
        </button>
      </div>
    </Modal>
  );
}
