import { useRef, useState, type ChangeEvent, type ReactNode } from 'react';
import { browser } from '../browser';
import { importBackup } from './loginCalls';

export const BACKUP_EXTENSION = '.tav';
export const ONLY_TAV_ALERT = '❌ Only Tavrello Backup (.tav) files are allowed!';
export const RESTORED_ALERT = '✅ Data Restored! Please refresh the page to see your company.';
export const RESTORE_FAILED_ALERT = 'Server Error during Restore!';

/** The name test is case-sensitive on purpose: only what the program itself writes is taken. */
export function isBackupFileName(name: string): boolean {
  return name.endsWith(BACKUP_EXTENSION);
}

/**
 * Sends a chosen ".tav" file to the server to restore. On success the page
 * reloads so the restored company appears in every list.
 */
export async function restoreBackupFile(file: File | undefined): Promise<void> {
  if (!file) return;
  if (!isBackupFileName(file.name)) {
    browser.alert(ONLY_TAV_ALERT);
    return;
  }
  try {
    const answer = await importBackup(file);
    if (answer.success) {
      browser.alert(RESTORED_ALERT);
      browser.reload();
    } else {
      browser.alert(answer.message);
    }
  } catch {
    browser.alert(RESTORE_FAILED_ALERT);
  }
}

/** The restore button with its hidden file chooser (".tav" only). */
export function RestoreBackupButton({
  children,
  restoringText,
  className = 'btn btn-secondary',
}: {
  children: ReactNode;
  restoringText: string;
  className?: string;
}) {
  const chooser = useRef<HTMLInputElement>(null);
  const [restoring, setRestoring] = useState(false);

  const onChosen = async (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.target;
    const file = input.files?.[0];
    if (!file) return;
    // Refused names never reach the server, so only a real upload shows the busy state.
    if (isBackupFileName(file.name)) setRestoring(true);
    try {
      await restoreBackupFile(file);
    } finally {
      setRestoring(false);
      // Emptied, so choosing the same file again still counts as a change.
      input.value = '';
    }
  };

  return (
    <>
      <input
        ref={chooser}
        type="file"
        accept={BACKUP_EXTENSION}
        hidden
        aria-label="Backup file"
        data-testid="backup-file"
        onChange={onChosen}
      />
      <button className={className} type="button" disabled={restoring} onClick={() => chooser.current?.click()}>
        {restoring ? (
          <>
            <span aria-hidden="true">⏳</span> {restoringText}
          </>
        ) : (
          children
        )}
      </button>
    </>
  );
}
