import { useEffect, useState, type FormEvent } from 'react';
import { browser } from '../../frame/browser';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { FormField as Field } from '../../frame/widgets/FormField';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { GstinNote } from '../../frame/widgets/GstinNote';
import { PasswordField } from '../../frame/widgets/PasswordField';
import { deleteCompany, fetchCompanyProfile, saveCompanyProfile } from './profileCalls';
import { recoveryPinOf, RecoveryPinDialog } from './RecoveryPinDialog';
import {
  COMPANY_TYPES,
  deleteConfirmText,
  GSTIN_LENGTH,
  missingRequired,
  newCompanyProfile,
  profileFromServer,
  saveBody,
  type CompanyProfileRecord,
} from './profileRecord';
import { countryLabels, COUNTRIES, INDIA, INDIAN_STATES, isListedCountry, OTHER_COUNTRY } from './regions';

export const CONNECTION_ERROR_ALERT = '❌ Server Connection Error';
export const DELETE_WORD = 'DELETE';

/**
 * Creates a company (no `companyId`: from the login page) or alters the active
 * one (F11 after login). The nature chosen here switches the manufacturing
 * screens on and off, so a save updates the active company at once.
 */
export function CompanyProfile({ setScreen, companyId = null, activeCompany, setActiveCompany }: ScreenModuleProps) {
  const creating = companyId === null;
  const [record, setRecord] = useState<CompanyProfileRecord>(() => newCompanyProfile());
  const [loading, setLoading] = useState(!creating);
  const [adminUsername, setAdminUsername] = useState('');
  const [adminPassword, setAdminPassword] = useState('');
  // Once "Other" is chosen the manual input stays until a listed name is picked,
  // even while the typed text is still empty.
  const [manualCountry, setManualCountry] = useState(false);
  // The new company's recovery PIN while its dialog is up.
  const [recoveryPin, setRecoveryPin] = useState<string | null>(null);

  useEffect(() => {
    if (companyId === null) return;
    let current = true;
    fetchCompanyProfile(companyId)
      .then((answer) => {
        if (!current) return;
        if (answer.success && answer.data && typeof answer.data === 'object') {
          const loaded = profileFromServer(answer.data as Record<string, unknown>);
          setRecord(loaded);
          setManualCountry(!isListedCountry(loaded.country));
        }
      })
      .catch((error) => console.warn('the company profile could not be loaded', error))
      .finally(() => {
        if (current) setLoading(false);
      });
    return () => {
      current = false;
    };
  }, [companyId]);

  // Escape leaves the screen. After login the navigator's Escape chain does that
  // (closing any floating tool first); in creation mode nobody is logged in and
  // the navigator's keys are off, so the screen listens itself.
  useEffect(() => {
    if (!creating || recoveryPin !== null) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      setScreen('Back');
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [creating, recoveryPin, setScreen]);

  const update = (field: keyof CompanyProfileRecord & string) => (value: string) =>
    setRecord((previous) => ({ ...previous, [field]: value }));

  const chooseCountry = (choice: string) => {
    // A state of one country means nothing in another: it is chosen again.
    if (choice === OTHER_COUNTRY) {
      setManualCountry(true);
      setRecord((previous) => ({ ...previous, country: '', state: '' }));
    } else {
      setManualCountry(false);
      setRecord((previous) =>
        previous.country === choice ? previous : { ...previous, country: choice, state: '' },
      );
    }
  };

  const save = async (event: FormEvent) => {
    event.preventDefault();
    const missing = missingRequired(record);
    if (missing) {
      browser.alert(missing);
      return;
    }
    try {
      const answer = await saveCompanyProfile(
        saveBody(record, { username: adminUsername, password: adminPassword }, companyId),
      );
      if (!answer.success) {
        browser.alert(`❌ Error: ${answer.message}`);
        return;
      }
      const pin = creating ? recoveryPinOf(answer.data, answer.message) : '';
      if (pin !== '') {
        // Leaving waits for "I have noted it".
        setRecoveryPin(pin);
        return;
      }
      browser.alert(`✅ ${answer.message}`);
      if (!creating && activeCompany) {
        setActiveCompany?.({ ...activeCompany, company_type: record.company_type, company_name: record.company_name });
      }
      setScreen('Back');
    } catch {
      browser.alert(CONNECTION_ERROR_ALERT);
    }
  };

  const remove = async () => {
    if (companyId === null) return;
    if (!browser.confirm(deleteConfirmText(record.company_name))) return;
    const typed = browser.prompt(`To confirm deletion, type the word: ${DELETE_WORD}`);
    if (typed !== DELETE_WORD) {
      browser.alert("Deletion cancelled. You didn't type 'DELETE'.");
      return;
    }
    setLoading(true);
    try {
      const answer = await deleteCompany(companyId);
      if (answer.success) {
        browser.alert(`✅ ${answer.message}`);
        browser.reload();
      } else {
        browser.alert(`❌ Error: ${answer.message}`);
      }
    } catch {
      browser.alert(CONNECTION_ERROR_ALERT);
    } finally {
      setLoading(false);
    }
  };

  const india = record.country === INDIA;
  const labels = countryLabels(record.country);
  const showManualCountry = manualCountry || !isListedCountry(record.country);
  const title = creating ? '✨ Create New Company' : 'Company Alteration (F11)';

  return (
    <main className="screen" aria-label="CompanyProfile">
      <ScreenHeader title={title} onBack={() => setScreen('Back')} />
      {loading ? (
        <div className="screen-body">
          <div className="empty-state">Loading Company Data...</div>
        </div>
      ) : (
        <form className="screen-body profile-form" onSubmit={save} aria-label="Company profile">
          {creating && (
            <section className="form-section admin-box" aria-label="Administrator Security">
              <h2 className="form-section-title">🔐 Administrator Security</h2>
              <p className="muted small form-section-note">Set up the Master Admin Login for this new company.</p>
              <div className="form-grid">
                <Field label={<>Admin Username <span className="required">*</span></>}>
                  <input
                    className="input"
                    type="text"
                    required
                    autoFocus
                    autoComplete="off"
                    placeholder="e.g. admin"
                    value={adminUsername}
                    onChange={(event) => setAdminUsername(event.target.value)}
                  />
                </Field>
                <Field label={<>Admin Password <span className="required">*</span></>}>
                  <PasswordField
                    required
                    aria-label="Admin Password"
                    autoComplete="new-password"
                    placeholder="••••••••"
                    value={adminPassword}
                    onChange={setAdminPassword}
                  />
                </Field>
              </div>
            </section>
          )}

          <section className="form-section" aria-label="Basic Details">
            <h2 className="form-section-title">Basic Details</h2>
            <div className="form-grid">
              <Field label="Company Name" wide>
                <input
                  className="input"
                  type="text"
                  required
                  autoFocus={!creating}
                  value={record.company_name}
                  onChange={(event) => update('company_name')(event.target.value)}
                />
              </Field>
              <Field label="Company Nature (Type)">
                <select
                  className="input"
                  value={record.company_type}
                  onChange={(event) => update('company_type')(event.target.value)}
                >
                  {COMPANY_TYPES.map((type) => (
                    <option key={type.value} value={type.value}>
                      {type.label}
                    </option>
                  ))}
                </select>
              </Field>
              <Field label="Books Beginning From" note="Date of Business Start">
                <input
                  className="input"
                  type="date"
                  required
                  value={record.books_begin_from}
                  onChange={(event) => update('books_begin_from')(event.target.value)}
                />
              </Field>
              <Field label="Mailing Address" wide>
                <textarea
                  className="input textarea"
                  rows={2}
                  value={record.address}
                  onChange={(event) => update('address')(event.target.value)}
                />
              </Field>
              <Field label="Country">
                <select
                  className="input"
                  value={showManualCountry ? OTHER_COUNTRY : record.country}
                  onChange={(event) => chooseCountry(event.target.value)}
                >
                  <option value="" disabled>
                    Select Country
                  </option>
                  {COUNTRIES.map((country) => (
                    <option key={country} value={country}>
                      {country}
                    </option>
                  ))}
                  <option value={OTHER_COUNTRY}>Other (Manual Entry)</option>
                </select>
                {showManualCountry && (
                  <input
                    className="input field-follow"
                    type="text"
                    aria-label="Country name"
                    placeholder="Type country name..."
                    value={record.country}
                    onChange={(event) => update('country')(event.target.value)}
                  />
                )}
              </Field>
              <Field label="State">
                {india ? (
                  <select
                    className="input"
                    required
                    value={record.state}
                    onChange={(event) => update('state')(event.target.value)}
                  >
                    <option value="" disabled>
                      Select State
                    </option>
                    {INDIAN_STATES.map((state) => (
                      <option key={state} value={state}>
                        {state}
                      </option>
                    ))}
                  </select>
                ) : (
                  <input
                    className="input"
                    type="text"
                    required
                    placeholder="Enter State/Province"
                    value={record.state}
                    onChange={(event) => update('state')(event.target.value)}
                  />
                )}
              </Field>
              <Field label="Pincode">
                <input
                  className="input"
                  type="text"
                  inputMode="numeric"
                  value={record.pincode}
                  onChange={(event) => update('pincode')(event.target.value)}
                />
              </Field>
            </div>
          </section>

          <section className="form-section" aria-label="Tax & Contact Details">
            <h2 className="form-section-title">Tax &amp; Contact Details</h2>
            <div className="form-grid">
              <Field label={labels.taxId} problem={<GstinNote value={record.gstin} checked={india} />}>
                <input
                  className="input mono"
                  type="text"
                  maxLength={GSTIN_LENGTH}
                  value={record.gstin}
                  onChange={(event) => update('gstin')(event.target.value)}
                />
              </Field>
              <Field label="Official E-Mail">
                <input
                  className="input"
                  type="email"
                  value={record.email}
                  onChange={(event) => update('email')(event.target.value)}
                />
              </Field>
              <Field label={<>Catalog WhatsApp No. <span className="muted">(Orders)</span></>}>
                <input
                  className="input"
                  type="text"
                  inputMode="tel"
                  placeholder="e.g. 919876543210"
                  value={record.whatsapp_no}
                  onChange={(event) => update('whatsapp_no')(event.target.value)}
                />
              </Field>
            </div>
          </section>

          <section className="form-section" aria-label="Company Bank Details">
            <h2 className="form-section-title">Company Bank Details (Prints on Invoice)</h2>
            <div className="form-grid form-grid-3">
              <Field label="Bank Name">
                <input
                  className="input"
                  type="text"
                  value={record.bank_name}
                  onChange={(event) => update('bank_name')(event.target.value)}
                />
              </Field>
              <Field label="A/c Number">
                <input
                  className="input mono"
                  type="text"
                  value={record.account_no}
                  onChange={(event) => update('account_no')(event.target.value)}
                />
              </Field>
              <Field label={labels.bankCode}>
                <input
                  className="input mono"
                  type="text"
                  value={record.ifsc_code}
                  onChange={(event) => update('ifsc_code')(event.target.value)}
                />
              </Field>
            </div>
          </section>

          <div className="form-footer">
            {!creating && (
              <button className="btn btn-danger" type="button" onClick={remove}>
                🗑️ Delete Company
              </button>
            )}
            <button className="btn btn-primary" type="submit">
              💾 Save Company Details
            </button>
          </div>
        </form>
      )}
      {recoveryPin !== null && <RecoveryPinDialog pin={recoveryPin} onNoted={() => setScreen('Back')} />}
    </main>
  );
}

