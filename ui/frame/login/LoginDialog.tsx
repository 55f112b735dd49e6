import { useState, type FormEvent } from 'react';
import { browser } from '../browser';
import type { CompanyRecord } from '../companies';
import { FormField } from '../widgets/FormField';
import { Modal } from '../widgets/Modal';
import { PasswordField } from '../widgets/PasswordField';
import { requestLogin, requestPasswordReset } from './loginCalls';

export const SERVER_OFFLINE_LOGIN =
  '❌ Server Offline. Please start the Tavrello accounting server and try again.';
export const SERVER_OFFLINE_RECOVERY = '❌ Server Offline.';

export interface LoginSuccess {
  token: string | undefined;
  role: unknown;
  permissions: unknown;
}

/**
 * Logs in to the chosen company, or recovers the account with the company's
 * recovery PIN. Opened afresh for each company (the page gives it a new key),
 * so nothing typed for one company shows up for another.
 */
export function LoginDialog({
  company,
  onClose,
  onLoggedIn,
}: {
  company: CompanyRecord;
  onClose(): void;
  onLoggedIn(result: LoginSuccess): void;
}) {
  const [recovering, setRecovering] = useState(false);
  const [username, setUsername] = useState('');
  const [password, setPassword] = useState('');
  const [newPassword, setNewPassword] = useState('');
  const [pin, setPin] = useState('');
  const [passwordShown, setPasswordShown] = useState(false);
  const [loginError, setLoginError] = useState('');
  const [recoveryError, setRecoveryError] = useState('');
  const [busy, setBusy] = useState(false);
  const togglePassword = () => setPasswordShown((shown) => !shown);

  const submitLogin = async (event: FormEvent) => {
    event.preventDefault();
    setLoginError('');
    setBusy(true);
    try {
      const answer = await requestLogin(username, password, company.company_id);
      if (answer.success) {
        onLoggedIn({ token: answer.token, role: answer.role, permissions: answer.permissions });
        return;
      }
      setLoginError(answer.message);
    } catch {
      setLoginError(SERVER_OFFLINE_LOGIN);
    } finally {
      setBusy(false);
    }
  };

  const submitRecovery = async (event: FormEvent) => {
    event.preventDefault();
    setRecoveryError('');
    setBusy(true);
    try {
      const answer = await requestPasswordReset({ companyId: company.company_id, username, newPassword, pin });
      if (answer.success) {
        browser.alert(answer.message);
        setRecovering(false);
        setPassword('');
        setNewPassword('');
        setPin('');
        return;
      }
      setRecoveryError(answer.message);
    } catch {
      setRecoveryError(SERVER_OFFLINE_RECOVERY);
    } finally {
      setBusy(false);
    }
  };

  return (
    <Modal label="Login" onClose={onClose}>
      <div className="login-dialog-head">
        <span className="badge badge-large" aria-hidden="true">
          🔐
        </span>
        <h2 className="login-dialog-company">{company.company_name || 'Unnamed Company'}</h2>
        <p className="muted small login-dialog-line">Authorized Login</p>
      </div>

      {!recovering ? (
        <form className="stack" onSubmit={submitLogin} aria-label="Login form">
          {loginError && (
            <div className="error-text" role="alert">
              {loginError}
            </div>
          )}
          <FormField label="Username">
            <input
              className="input"
              type="text"
              required
              autoFocus
              autoComplete="username"
              value={username}
              onChange={(event) => setUsername(event.target.value)}
            />
          </FormField>
          <FormField label="Password">
            <PasswordField
              required
              aria-label="Password"
              autoComplete="current-password"
              value={password}
              onChange={setPassword}
              shown={passwordShown}
              onToggleShown={togglePassword}
            />
          </FormField>
          <div className="login-actions">
            <button
              className="btn btn-link"
              type="button"
              onClick={() => {
                setRecoveryError('');
                setRecovering(true);
              }}
            >
              Forgot Password?
            </button>
            <button className="btn btn-primary" type="submit" disabled={busy}>
              Login <span aria-hidden="true">➔</span>
            </button>
          </div>
        </form>
      ) : (
        <form className="stack" onSubmit={submitRecovery} aria-label="Recovery form">
          {recoveryError && (
            <div className="error-text" role="alert">
              {recoveryError}
            </div>
          )}
          <FormField label="Username">
            <input
              className="input"
              type="text"
              required
              autoFocus
              value={username}
              onChange={(event) => setUsername(event.target.value)}
            />
          </FormField>
          <FormField label="System ID (PIN)">
            <input
              className="input mono"
              type="text"
              required
              autoComplete="off"
              value={pin}
              onChange={(event) => setPin(event.target.value)}
            />
          </FormField>
          <FormField label="New Password">
            <PasswordField
              required
              aria-label="New Password"
              autoComplete="new-password"
              value={newPassword}
              onChange={setNewPassword}
              shown={passwordShown}
              onToggleShown={togglePassword}
            />
          </FormField>
          <div className="login-actions">
            <button className="btn btn-link" type="button" onClick={() => setRecovering(false)}>
              ← Back to Login
            </button>
            <button className="btn btn-primary" type="submit" disabled={busy}>
              Recover Account
            </button>
          </div>
        </form>
      )}
    </Modal>
  );
}
