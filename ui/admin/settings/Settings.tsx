import { useEffect, useState, type ChangeEvent } from 'react';
import { browser } from '../../frame/browser';
import { FolderBrowser } from '../../frame/login/DataPath';
import type { ScreenModuleProps } from '../../frame/navigator/screenTypes';
import { priceLevelNames, saveSettings, settingsCompanyId, type SettingsRecord } from '../../frame/settings';
import { PRICE_LEVELS_KEY, writeStored } from '../../frame/storageKeys';
import { applyDarkMode } from '../../frame/theme';
import { FormField as Field } from '../../frame/widgets/FormField';
import { PasswordField } from '../../frame/widgets/PasswordField';
import { ScreenHeader } from '../../frame/widgets/ScreenHeader';
import { Switch } from '../../frame/widgets/Switch';
import {
  backupNow,
  fetchBackupSchedule,
  fetchMyIpAddress,
  fetchPublicCatalogue,
  lockBooks,
  saveBackupSchedule,
  syncCatalogueToCloud,
} from '../adminCalls';
import {
  addPriceLevel,
  BACKUP_CHOICES,
  catalogueWhatsappNumber,
  FEATURE_SWITCHES,
  isOn,
  PRINT_SWITCHES,
  renamePriceLevel,
  STOCK_AGING_SWITCH,
  withField,
} from './settingsForm';
import './settings.css';

const text = (record: SettingsRecord, field: string) => (typeof record[field] === 'string' ? (record[field] as string) : '');

/**
 * The company's settings record and its data tools. Switches save at once; the
 * service accounts sit behind an edit lock and are saved whole. Secrets come
 * from the server masked and go back masked unless typed anew, which keeps them.
 */
export function Settings({ setScreen, settings = {}, setSettings, activeCompany }: ScreenModuleProps) {
  const companyId = settingsCompanyId(activeCompany?.company_id ?? null);
  const [mainUnlocked, setMainUnlocked] = useState(false);
  const [mailUnlocked, setMailUnlocked] = useState(false);
  const [saving, setSaving] = useState(false);
  const [lockDate, setLockDate] = useState('');
  const [hours, setHours] = useState(12);
  const [backupPath, setBackupPath] = useState('');
  const [savingSchedule, setSavingSchedule] = useState(false);
  const [folderBrowserOpen, setFolderBrowserOpen] = useState(false);
  const [ipAddress, setIpAddress] = useState('');
  const [fetchingIp, setFetchingIp] = useState(false);
  const [levels, setLevels] = useState<string[]>(() => priceLevelNames());
  const [newLevel, setNewLevel] = useState('');

  useEffect(() => {
    let current = true;
    fetchBackupSchedule().then(
      (answer) => {
        if (!current || !answer.success) return;
        if (typeof answer.hours === 'number') setHours(answer.hours);
        if (typeof answer.autoBackupPath === 'string' && answer.autoBackupPath) setBackupPath(answer.autoBackupPath);
      },
      (error) => console.warn('the backup schedule could not be read', error),
    );
    return () => {
      current = false;
    };
  }, []);

  const changeLevels = (next: string[]) => {
    setLevels(next);
    writeStored(PRICE_LEVELS_KEY, JSON.stringify(next));
  };

  /** Switches, the valuation method, the logo: into the navigator at once, then to the server. */
  const autoSave = (field: string, value: unknown) => {
    const next = withField(settings, field, value);
    setSettings?.(next);
    if (field === 'darkMode') applyDarkMode(value === true);
    saveSettings(next, companyId).catch((error) => console.warn('the settings could not be saved', error));
  };

  /** Typing in a locked section: the navigator's record, saved with "💾 Save & Lock". */
  const edit = (field: string) => (value: string) => setSettings?.(withField(settings, field, value));

  const saveMain = async () => {
    setSaving(true);
    try {
      const answer = await saveSettings(settings, companyId);
      if (answer.success) {
        browser.alert(answer.message);
        setMainUnlocked(false);
      } else {
        browser.alert(`Error: ${answer.message}`);
      }
    } catch {
      browser.alert('Server Error');
    } finally {
      setSaving(false);
    }
  };

  const saveMail = async () => {
    setSaving(true);
    try {
      const answer = await saveSettings(settings, companyId);
      browser.alert(answer.success ? answer.message : `Error: ${answer.message}`);
    } catch {
      browser.alert('Server Error');
    } finally {
      setSaving(false);
      setMailUnlocked(false);
    }
  };

  const lockNow = async () => {
    if (!lockDate) {
      browser.alert('Select a date to lock data!');
      return;
    }
    try {
      const answer = await lockBooks(lockDate, companyId);
      // The record in memory follows, so a later save sends the new lock.
      if (answer.success) setSettings?.(withField(settings, 'books_locked_till', lockDate));
      browser.alert(answer.message);
    } catch {
      browser.alert('Server Error!');
    }
  };

  const runBackup = async () => {
    try {
      const answer = await backupNow();
      browser.alert(answer.success ? answer.message : `❌ Error: ${answer.message}`);
    } catch {
      browser.alert('❌ Backup failed. Backend is off.');
    }
  };

  const saveSchedule = async () => {
    setSavingSchedule(true);
    try {
      const answer = await saveBackupSchedule({ hours, autoBackupPath: backupPath.trim() });
      if (answer.success) browser.alert(`✅ ${answer.message}`);
      else browser.alert(`❌ Error: ${answer.message}`);
    } catch {
      browser.alert('Error saving backup settings!');
    } finally {
      setSavingSchedule(false);
    }
  };

  const showIp = async () => {
    setFetchingIp(true);
    try {
      const answer = await fetchMyIpAddress();
      if (answer.success && typeof answer.ipAddress === 'string') setIpAddress(answer.ipAddress);
      else browser.alert(`❌ Error: ${answer.message}`);
    } catch {
      browser.alert('❌ Server connection failed!');
    } finally {
      setFetchingIp(false);
    }
  };

  const syncCatalogue = async () => {
    try {
      const catalogue = await fetchPublicCatalogue(companyId);
      if (!catalogue.success) {
        browser.alert(`❌ Error: ${catalogue.message}`);
        return;
      }
      const answer = await syncCatalogueToCloud({
        company_id: companyId,
        companyName: activeCompany?.company_name ?? '',
        whatsappNumber: catalogueWhatsappNumber(activeCompany as Record<string, unknown> | null, catalogue.whatsappNumber),
        catalogData: catalogue.data,
      });
      browser.alert(answer.success ? `☁️ ${answer.message}` : `❌ Cloud Sync Failed: ${answer.message}`);
    } catch {
      browser.alert('❌ Sync Error: Make sure internet is working.');
    }
  };

  const uploadLogo = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    if (!file) return;
    const reader = new FileReader();
    reader.onload = () => {
      if (typeof reader.result === 'string') autoSave('companyLogo', reader.result);
    };
    reader.readAsDataURL(file);
  };

  const logo = text(settings, 'companyLogo');
  return (
    <main className="screen settings-screen" aria-label="Settings">
      <ScreenHeader title="⚙️ Settings & Security" onBack={() => setScreen('Back')} />
      <div className="screen-body settings-grid">
        <section className="box" aria-label="General Features">
          <h2 className="box-title">🎛️ General Features</h2>
          {FEATURE_SWITCHES.map((entry) => (
            <Switch
              key={entry.field}
              label={entry.tag ? `${entry.label} · ${entry.tag}` : entry.label}
              note={entry.note}
              checked={isOn(settings, entry.field, entry.field === 'enableSizeAndCategory')}
              onChange={(checked) => autoSave(entry.field, checked)}
            />
          ))}
          <Field label="Stock Valuation Method" note="Choose FIFO (Default) or LIFO.">
            <select
              className="input"
              value={settings.stockValuationMethod === 'LIFO' ? 'LIFO' : 'FIFO'}
              onChange={(event) => autoSave('stockValuationMethod', event.target.value)}
            >
              <option value="FIFO">FIFO</option>
              <option value="LIFO">LIFO</option>
            </select>
          </Field>
          <Switch
            label={STOCK_AGING_SWITCH.label}
            note={STOCK_AGING_SWITCH.note}
            checked={isOn(settings, STOCK_AGING_SWITCH.field)}
            onChange={(checked) => autoSave(STOCK_AGING_SWITCH.field, checked)}
          />
        </section>

        <section className="box" aria-label="Print Configurations & Logo">
          <h2 className="box-title">🖨️ Print Configurations & Logo</h2>
          <div className="settings-logo">
            <div className="settings-logo-preview">{logo ? <img src={logo} alt="Company logo" /> : '🏢'}</div>
            <div>
              <div className="field-label">Company Logo</div>
              <p className="muted small">Upload a square PNG/JPG for your invoices.</p>
              <label className="btn btn-secondary btn-small">
                Upload Logo
                <input type="file" accept="image/*" hidden onChange={uploadLogo} />
              </label>
              {logo && (
                <button className="btn btn-danger btn-small" type="button" onClick={() => autoSave('companyLogo', '')}>
                  Remove
                </button>
              )}
            </div>
          </div>
          {PRINT_SWITCHES.map((entry) => (
            <Switch
              key={entry.field}
              label={entry.label}
              note={entry.note || undefined}
              checked={isOn(settings, entry.field, true)}
              onChange={(checked) => autoSave(entry.field, checked)}
            />
          ))}
        </section>

        {settings.enablePriceLevel === true && (
          <section className="box" aria-label="Edit Price Level Categories">
            <h2 className="box-title">🏷️ Edit Price Level Categories</h2>
            <ul className="settings-levels">
              {levels.map((level, index) => (
                <li key={level}>
                  <span>{level}</span>
                  <button
                    className="btn btn-icon"
                    type="button"
                    aria-label={`Rename ${level}`}
                    onClick={() => changeLevels(renamePriceLevel(levels, index, browser.prompt('Edit Price Level Name:', level)))}
                  >
                    ✏️
                  </button>
                  <button
                    className="btn btn-icon"
                    type="button"
                    aria-label={`Delete ${level}`}
                    onClick={() => {
                      if (browser.confirm(`Delete '${level}'?`)) changeLevels(levels.filter((name) => name !== level));
                    }}
                  >
                    ×
                  </button>
                </li>
              ))}
            </ul>
            <div className="row">
              <input
                className="input"
                type="text"
                aria-label="New price level"
                placeholder="E.g. VIP Customer"
                value={newLevel}
                onChange={(event) => setNewLevel(event.target.value)}
              />
              <button
                className="btn btn-secondary"
                type="button"
                onClick={() => {
                  const next = addPriceLevel(levels, newLevel);
                  if (next.length !== levels.length) {
                    changeLevels(next);
                    setNewLevel('');
                  }
                }}
              >
                + Add
              </button>
            </div>
          </section>
        )}

        <section className="box" aria-label="Service Accounts">
          <div className="settings-lock-bar">
            <h2 className="box-title">🔑 API Keys & Govt. Portal</h2>
            {mainUnlocked ? (
              <button className="btn btn-primary btn-small" type="button" disabled={saving} onClick={saveMain}>
                {saving ? 'Saving...' : '💾 Save & Lock'}
              </button>
            ) : (
              <button className="btn btn-secondary btn-small" type="button" onClick={() => setMainUnlocked(true)}>
                ✏️ Edit Settings
              </button>
            )}
          </div>
          <Field label="Client's Google API Key">
            <PasswordField
              aria-label="Client's Google API Key"
              placeholder="AIza..."
              disabled={!mainUnlocked}
              value={text(settings, 'aiApiKey')}
              onChange={edit('aiApiKey')}
            />
          </Field>
          <div className="muted small">
            <strong>How to get a FREE API Key:</strong>
            <ol>
              <li>Go to Google AI Studio (aistudio.google.com/app/apikey) and sign in.</li>
              <li>Click on "Get API key" in the left menu.</li>
              <li>Click "Create API key" and copy the generated key.</li>
              <li>Click "Edit Settings" above, paste the key, and Save.</li>
            </ol>
          </div>
          <h3 className="form-section-title">🏛️ Govt. E-Way Bill & E-Invoice Settings</h3>
          <p className="muted small">
            Connect your Govt Portal account to generate IRN and E-Way Bills directly from Tavrello.{' '}
            <span className="tag">🌟 Govt. API Connected</span>
          </p>
          <div className="form-grid">
            <Field label={<>Govt API Username <span className="required">*</span></>}>
              <input
                className="input"
                type="text"
                placeholder="Enter NIC API Username..."
                disabled={!mainUnlocked}
                value={text(settings, 'nicUsername')}
                onChange={(event) => edit('nicUsername')(event.target.value)}
              />
            </Field>
            <Field label={<>Govt API Password <span className="required">*</span></>}>
              <PasswordField
                aria-label="Govt API Password"
                placeholder="Enter NIC API Password..."
                disabled={!mainUnlocked}
                value={text(settings, 'nicPassword')}
                onChange={edit('nicPassword')}
              />
            </Field>
          </div>
          <Field label="B2B Exchange Key">
            <PasswordField
              aria-label="B2B Exchange Key"
              placeholder="The key agreed with the supplier's Tavrello..."
              disabled={!mainUnlocked}
              value={text(settings, 'edi_exchange_key')}
              onChange={edit('edi_exchange_key')}
            />
          </Field>
          <p className="muted small">
            A supplier whose Tavrello keeps the same key sends its bills straight into your B2B Inbox.
          </p>
          <p className="muted small">🔒 256-bit Encrypted. Stored locally on your device.</p>
          <div className="muted small">
            <strong>What this integration unlocks:</strong>
            <ul>
              <li>1. Live GSTIN Search & Auto-Fill: Fetch party name, address, and status instantly from govt records.</li>
              <li>2. Automatic E-Way Bill Generation: Direct NIC portal integration to generate EWB in 1-click while saving sales.</li>
              <li>3. Govt. E-Invoicing (IRN) Generation: Mandatory IRN and QR code generation for B2B transactions seamlessly.</li>
            </ul>
          </div>
          <h3 className="form-section-title">📱 Kovu Vizor (Authorized WhatsApp Numbers)</h3>
          <p className="muted small">
            Enter authorized mobile numbers. You can add <strong>multiple numbers separated by a comma (,)</strong>. Only
            messages sent from these numbers (e.g., Owner, Salesmen) will be processed by the AI bot.
          </p>
          <input
            className="input"
            type="text"
            aria-label="Authorized WhatsApp Numbers"
            placeholder="e.g. 9876543210, 9123456789"
            disabled={!mainUnlocked}
            value={text(settings, 'adminWhatsappNumber')}
            onChange={(event) => edit('adminWhatsappNumber')(event.target.value)}
          />
        </section>

        <section className="box" aria-label="Email Integration Setup">
          <div className="settings-lock-bar">
            <h2 className="box-title">📧 Email Integration Setup</h2>
            {mailUnlocked ? (
              <button className="btn btn-primary btn-small" type="button" disabled={saving} onClick={saveMail}>
                {saving ? 'Saving...' : '💾 Save & Lock'}
              </button>
            ) : (
              <button className="btn btn-secondary btn-small" type="button" onClick={() => setMailUnlocked(true)}>
                ✏️ Edit Settings
              </button>
            )}
          </div>
          <div className="muted small">
            <strong>💡 How to get Gmail Password?</strong>
            <ol>
              <li>Google Security does not allow your normal login password.</li>
              <li>Go to your Gmail Manage Account &gt; Security.</li>
              <li>Turn ON 2-Step Verification.</li>
              <li>Search for "App Passwords" and generate a new 16-digit password.</li>
              <li>Paste that password below (without spaces).</li>
            </ol>
          </div>
          <div className="form-grid">
            <Field label="Email Address">
              <input
                className="input"
                type="email"
                placeholder="accounts@yourshop.com"
                disabled={!mailUnlocked}
                value={text(settings, 'smtp_user')}
                onChange={(event) => edit('smtp_user')(event.target.value)}
              />
            </Field>
            <Field label="App Password (16-digits)">
              <PasswordField
                aria-label="App Password (16-digits)"
                placeholder="abcd efgh ijkl mnop"
                disabled={!mailUnlocked}
                value={text(settings, 'smtp_pass')}
                onChange={edit('smtp_pass')}
              />
            </Field>
            <Field label="SMTP Host">
              <input
                className="input"
                type="text"
                placeholder="smtp.gmail.com"
                disabled={!mailUnlocked}
                value={text(settings, 'smtp_host')}
                onChange={(event) => edit('smtp_host')(event.target.value)}
              />
            </Field>
            <Field label="SMTP Port">
              <select
                className="input"
                disabled={!mailUnlocked}
                value={text(settings, 'smtp_port') || '465'}
                onChange={(event) => edit('smtp_port')(event.target.value)}
              >
                <option value="465">465 (SSL/Secure - Gmail/Yahoo)</option>
                <option value="587">587 (TLS - Outlook/Office365)</option>
              </select>
            </Field>
          </div>
        </section>

        <section className="box" aria-label="B2B Catalog App">
          <h2 className="box-title">
            B2B Catalog App <span className="tag">🛒 CATALOG LIVE</span>
          </h2>
          <p className="muted small">Publish items, rates and stock status (never costs or parties) for your buyers.</p>
          <button className="btn btn-secondary" type="button" onClick={syncCatalogue}>
            🔄 Sync to Cloud
          </button>
        </section>

        <section className="box" aria-label="Audit Trail & Data Lock">
          <h2 className="box-title">
            🔐 Audit Trail & Data Lock <span className="tag">CA Compliance Feature</span>
          </h2>
          <p className="muted small">
            Lock accounting data up to a specific date. Once locked, no user can edit or delete vouchers before this date.
          </p>
          {typeof settings.books_locked_till === 'string' && settings.books_locked_till && (
            <p className="small">Locked now up to {settings.books_locked_till}.</p>
          )}
          <div className="row">
            <Field label="Effective Lock Date">
              <input className="input" type="date" required value={lockDate} onChange={(event) => setLockDate(event.target.value)} />
            </Field>
            <button className="btn btn-danger" type="button" onClick={lockNow}>
              🔒 Lock Data Now
            </button>
          </div>
        </section>

        <section className="box" aria-label="Database Backup">
          <h2 className="box-title">
            💾 Database Backup <span className="tag">Local Secure Storage</span>
          </h2>
          <p className="muted small">Instantly save a secure copy to your local 'backups' folder.</p>
          <button className="btn btn-primary" type="button" onClick={runBackup}>
            📥 Backup Now (Manual)
          </button>
          <h3 className="form-section-title">⏱️ Auto-Backup Schedule</h3>
          <select
            className="input"
            aria-label="Auto-Backup Schedule"
            value={hours}
            onChange={(event) => setHours(Number(event.target.value))}
          >
            {BACKUP_CHOICES.map((choice) => (
              <option key={choice.hours} value={choice.hours}>
                {choice.label}
              </option>
            ))}
          </select>
          <Field label="Backup Folder Path (Optional)" note="Select a drive or folder to auto-save backups.">
            <div className="row">
              <input className="input mono" type="text" readOnly placeholder="e.g. E:\My_Backups" value={backupPath} />
              <button className="btn btn-secondary" type="button" onClick={() => setFolderBrowserOpen(true)}>
                Browse...
              </button>
            </div>
          </Field>
          <button className="btn btn-primary" type="button" disabled={savingSchedule} onClick={saveSchedule}>
            {savingSchedule ? 'Saving...' : '💾 Save Schedule'}
          </button>
          {folderBrowserOpen && (
            <FolderBrowser
              title="Select Backup Path"
              startPath={backupPath}
              pickLabel="Select Path"
              errorAlert="Server Error while loading folders"
              onClose={() => setFolderBrowserOpen(false)}
              onPick={(path) => {
                setBackupPath(path);
                setFolderBrowserOpen(false);
              }}
            />
          )}
        </section>

        <section className="box" aria-label="LAN Network Config">
          <h2 className="box-title">🖥️ LAN Network Config</h2>
          <p className="muted small">Use this IP Address on other computers to connect them to this main Server.</p>
          <button className="btn btn-secondary" type="button" disabled={fetchingIp} onClick={showIp}>
            {fetchingIp ? '🔄 Fetching...' : '🔍 Show My PC IP'}
          </button>
          {ipAddress && (
            <p className="mono settings-ip" aria-label="This PC's address">
              {ipAddress}
            </p>
          )}
        </section>
      </div>
    </main>
  );
}
