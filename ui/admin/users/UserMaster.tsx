import { useCallback, useEffect, useState, type FormEvent } from 'react';
import { browser } from '../../frame/browser';
import { ADMIN_ROLE } from '../../frame/menu/gates';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { ACTIVE_COMPANY_KEY, readStored } from '../../frame/storageKeys';
import { FormField as Field } from '../../frame/widgets/FormField';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { fetchUsers, saveUser } from '../adminCalls';
import {
  accessLevel,
  EDIT_RIGHTS,
  formFromListed,
  GRANTABLE_SCREENS,
  missingForSave,
  newUserForm,
  toggleScreen,
  type UserForm,
} from './userRecord';
import './users.css';

function activeCompanyId(): number {
  const stored = Number(readStored(ACTIVE_COMPANY_KEY));
  return Number.isInteger(stored) && stored > 0 ? stored : 1;
}

/**
 * The users of the active company: who may log in, as Admin or Staff, and for
 * staff the screens and edit rights granted. The server enforces all of it; the
 * menus only follow. Passwords are never listed: an existing user's field starts
 * empty, and an empty password keeps the stored one.
 */
export function UserMaster({ setScreen, userRole }: ScreenModuleProps) {
  const [form, setForm] = useState<UserForm>(() => newUserForm());
  const [users, setUsers] = useState<Record<string, unknown>[]>([]);
  const [saving, setSaving] = useState(false);
  const isAdmin = userRole === ADMIN_ROLE;

  const listUsers = useCallback(async () => {
    try {
      const answer = await fetchUsers(activeCompanyId());
      if (answer.success && Array.isArray(answer.data)) setUsers(answer.data as Record<string, unknown>[]);
    } catch (error) {
      console.warn('the users could not be listed', error);
    }
  }, []);

  useEffect(() => {
    if (isAdmin) listUsers();
  }, [isAdmin, listUsers]);

  if (!isAdmin) {
    return (
      <main className="screen" aria-label="UserMaster">
        <div className="empty-state">Access Denied! Only Admin allowed.</div>
      </main>
    );
  }

  const editing = form.user_id !== '' && form.user_id !== null;

  const save = async (event: FormEvent) => {
    event.preventDefault();
    const missing = missingForSave(form);
    if (missing) {
      browser.alert(missing);
      return;
    }
    setSaving(true);
    try {
      const answer = await saveUser({ ...form, company_id: activeCompanyId() });
      browser.alert(answer.message);
      if (answer.success) {
        setForm(newUserForm());
        await listUsers();
      }
    } catch {
      browser.alert('❌ Server Connection Error');
    } finally {
      setSaving(false);
    }
  };

  return (
    <main className="screen" aria-label="UserMaster">
      <ScreenHeader title="Security & Permissions Control" onBack={() => setScreen('Back')} />
      <div className="screen-body users-layout">
        <form className="box" aria-label="User form" onSubmit={save}>
          <h2 className="box-title">{editing ? '✏️ Edit User' : '🔐 Create New User'}</h2>
          <Field label="Username (Login ID)">
            <input
              className="input"
              type="text"
              required
              autoComplete="off"
              value={form.username}
              onChange={(event) => setForm({ ...form, username: event.target.value })}
            />
          </Field>
          <Field label="Password" note={editing ? '(leave empty to keep the current one)' : undefined}>
            <input
              className="input"
              type="password"
              required={!editing}
              autoComplete="new-password"
              value={form.password}
              onChange={(event) => setForm({ ...form, password: event.target.value })}
            />
          </Field>
          <Field label="Access Role">
            <select
              className="input"
              aria-label="Access Role"
              value={form.role}
              onChange={(event) => setForm({ ...form, role: event.target.value === 'Admin' ? 'Admin' : 'Staff' })}
            >
              <option value="Admin">Admin (Full Access to Everything)</option>
              <option value="Staff">Staff (Restricted Access)</option>
            </select>
          </Field>
          {form.role === 'Staff' && (
            <>
              <div className="users-rights" role="group" aria-label="Edit rights">
                {EDIT_RIGHTS.map((right) => (
                  <label key={right.flag} className="users-check">
                    <input
                      type="checkbox"
                      checked={form.permissions[right.flag]}
                      onChange={(event) =>
                        setForm({ ...form, permissions: { ...form.permissions, [right.flag]: event.target.checked } })
                      }
                    />{' '}
                    {right.label}
                  </label>
                ))}
              </div>
              <fieldset className="users-screens">
                <legend>Visible Screens & Menus</legend>
                {GRANTABLE_SCREENS.map((entry) => (
                  <label key={entry.screen} className="users-check">
                    <input
                      type="checkbox"
                      aria-label={entry.label}
                      checked={form.permissions.screens.includes(entry.screen)}
                      onChange={(event) =>
                        setForm({ ...form, permissions: toggleScreen(form.permissions, entry.screen, event.target.checked) })
                      }
                    />{' '}
                    {entry.label}
                  </label>
                ))}
              </fieldset>
            </>
          )}
          <div className="modal-actions">
            <button className="btn btn-secondary" type="button" onClick={() => setForm(newUserForm())}>
              Clear
            </button>
            <button className="btn btn-primary" type="submit" disabled={saving}>
              {saving ? 'Saving...' : editing ? 'Update User Rights' : 'Save New User'}
            </button>
          </div>
        </form>

        <section className="box" aria-label="Active Users Matrix">
          <h2 className="box-title">
            Active Users Matrix <span className="tag">{users.length} Users</span>
          </h2>
          <table className="data-table">
            <thead>
              <tr>
                <th>Username</th>
                <th>Role</th>
                <th>Access Level</th>
                <th>Action</th>
              </tr>
            </thead>
            <tbody>
              {users.map((user) => (
                <tr key={String(user.user_id)}>
                  <td>{String(user.username ?? '')}</td>
                  <td>{String(user.role ?? '')}</td>
                  <td>{accessLevel(user.role, user.permissions)}</td>
                  <td>
                    <button className="btn btn-secondary btn-small" type="button" onClick={() => setForm(formFromListed(user))}>
                      Edit
                    </button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      </div>
    </main>
  );
}
