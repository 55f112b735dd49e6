import { NUMBERING_METHODS } from '../../frame/numbering';
import { FormField } from '../../frame/widgets/FormField';
import { MasterForm, MasterSection } from '../kit/MasterForm';
import { Switch } from '../../frame/widgets/Switch';
import { withCurrent } from '../ledgers/places';
import {
  newRuleRow,
  PARENT_TYPES,
  RESTART_CHOICES,
  withoutRuleRow,
  type RuleRow,
  type VoucherTypeForm,
} from './voucherTypeRecord';

const GENERAL_SWITCHES: readonly [string, string][] = [
  ['Activate this Voucher Type', 'is_active'],
  ['Optional by default', 'is_optional_default'],
  ['Use effective dates', 'use_effective_dates'],
  ['Allow zero-valued transactions', 'allow_zero_value'],
  ['Allow narration', 'allow_narration'],
  ['Provide ledger-wise narration', 'provide_ledger_narration'],
];

const PRINT_SWITCHES: readonly [string, string][] = [
  ['Print voucher after saving', 'print_after_save'],
  ['WhatsApp voucher after saving', 'whatsapp_after_save'],
];

export function VoucherTypeFormView({
  form,
  altering,
  busy,
  setField,
  onSave,
  onCancel,
}: {
  form: VoucherTypeForm;
  altering: boolean;
  busy: boolean;
  setField(field: string, value: unknown): void;
  onSave(): void;
  onCancel(): void;
}) {
  const automatic = form.numbering_method === 'Automatic';
  const rules = form.numbering_rules;
  const setRule = (index: number, field: keyof RuleRow, value: string) =>
    setField(
      'numbering_rules',
      rules.map((rule, position) => (position === index ? { ...rule, [field]: value } : rule)),
    );
  const switches = (list: readonly [string, string][]) => (
    <div className="switch-grid">
      {list.map(([label, field]) => (
        <Switch
          key={field}
          label={label}
          checked={form[field] === 'Yes'}
          onChange={(checked) => setField(field, checked ? 'Yes' : 'No')}
        />
      ))}
    </div>
  );
  return (
    <MasterForm
      label="Voucher type form"
      heading={altering ? '✏️ Alter Voucher Type' : '✨ Voucher Type Creation'}
      lead="Configure numbering, printing, and automation rules."
      saveLabel="💾 Save Voucher Type"
      savingLabel="Saving..."
      saving={busy}
      onSave={onSave}
      onCancel={onCancel}
    >
      <MasterSection title="Identity Details">
        <div className="form-grid">
          <FormField label={<>Voucher Name <span className="required">*</span></>}>
            <input
              className="input"
              type="text"
              required
              autoFocus
              autoComplete="off"
              value={String(form.name ?? '')}
              onChange={(event) => setField('name', event.target.value)}
            />
          </FormField>
          <FormField label="Alias (Short Name)">
            <input className="input" type="text" value={String(form.alias ?? '')} onChange={(event) => setField('alias', event.target.value)} />
          </FormField>
          <FormField label="Abbreviation">
            <input
              className="input"
              type="text"
              value={String(form.abbreviation ?? '')}
              onChange={(event) => setField('abbreviation', event.target.value)}
            />
          </FormField>
          <FormField label="Select Type of Voucher">
            <select className="input" value={String(form.parent_type ?? '')} onChange={(event) => setField('parent_type', event.target.value)}>
              {withCurrent(PARENT_TYPES, String(form.parent_type ?? '')).map((type) => (
                <option key={type} value={type}>
                  {type}
                </option>
              ))}
            </select>
          </FormField>
        </div>
      </MasterSection>

      <MasterSection title="Numbering System">
        <div className="form-grid">
          <FormField label="Method of Voucher Numbering">
            <select
              className="input"
              value={String(form.numbering_method ?? '')}
              onChange={(event) => setField('numbering_method', event.target.value)}
            >
              {withCurrent(NUMBERING_METHODS, String(form.numbering_method ?? '')).map((method) => (
                <option key={method} value={method}>
                  {method}
                </option>
              ))}
            </select>
          </FormField>
          <FormField label="Restart Numbering">
            <select
              className="input"
              disabled={!automatic}
              value={form.numbering_period ?? 'Yearly'}
              onChange={(event) => setField('numbering_period', event.target.value)}
            >
              {RESTART_CHOICES.map((choice) => (
                <option key={choice.value} value={choice.value}>
                  {choice.label}
                </option>
              ))}
            </select>
          </FormField>
        </div>
        {automatic && (
          <>
            <div className="rules-head">
              <h3 className="sub-block-title">Advanced Numbering Rules</h3>
              <button
                className="btn btn-secondary btn-small"
                type="button"
                onClick={() => setField('numbering_rules', [...rules, newRuleRow()])}
              >
                + Add Rule
              </button>
            </div>
            <div className="table-wrap rules-table">
              <table className="data-table" aria-label="Numbering rules">
                <thead>
                  <tr>
                    <th>Applicable From</th>
                    <th>Start No.</th>
                    <th>Prefix</th>
                    <th>Suffix</th>
                    <th />
                  </tr>
                </thead>
                <tbody>
                  {rules.map((rule, index) => (
                    <tr key={index}>
                      <td>
                        <input
                          className="input"
                          type="date"
                          required
                          aria-label={`Applicable From, rule ${index + 1}`}
                          value={String(rule.applicable_from ?? '')}
                          onChange={(event) => setRule(index, 'applicable_from', event.target.value)}
                        />
                      </td>
                      <td>
                        <input
                          className="input num-input"
                          type="number"
                          required
                          placeholder="1"
                          aria-label={`Start No., rule ${index + 1}`}
                          value={String(rule.starting_number ?? '')}
                          onChange={(event) => setRule(index, 'starting_number', event.target.value)}
                        />
                      </td>
                      <td>
                        <input
                          className="input mono"
                          type="text"
                          placeholder="TAV/"
                          aria-label={`Prefix, rule ${index + 1}`}
                          value={String(rule.prefix ?? '')}
                          onChange={(event) => setRule(index, 'prefix', event.target.value)}
                        />
                      </td>
                      <td>
                        <input
                          className="input mono"
                          type="text"
                          placeholder="/25-26"
                          aria-label={`Suffix, rule ${index + 1}`}
                          value={String(rule.suffix ?? '')}
                          onChange={(event) => setRule(index, 'suffix', event.target.value)}
                        />
                      </td>
                      <td className="center">
                        <button
                          className="btn btn-icon"
                          type="button"
                          tabIndex={-1}
                          title="Delete Rule"
                          aria-label={`Delete Rule ${index + 1}`}
                          onClick={() => setField('numbering_rules', withoutRuleRow(rules, index))}
                        >
                          ❌
                        </button>
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          </>
        )}
      </MasterSection>

      <MasterSection title="General Configuration">{switches(GENERAL_SWITCHES)}</MasterSection>
      <MasterSection title="Printing & Notifications">{switches(PRINT_SWITCHES)}</MasterSection>

      <MasterSection title="Automation Class">
        <p className="muted small form-section-note">Used to automate accounting allocations.</p>
        <input
          className="input field-full"
          type="text"
          aria-label="Automation Class"
          value={String(form.voucher_class ?? '')}
          onChange={(event) => setField('voucher_class', event.target.value)}
        />
      </MasterSection>

      <MasterSection title="📜 Default Terms & Conditions">
        <textarea
          className="input textarea field-full"
          rows={3}
          aria-label="Default Terms & Conditions"
          placeholder="Enter standard terms (e.g., Goods once sold...)"
          value={String(form.default_terms ?? '')}
          onChange={(event) => setField('default_terms', event.target.value)}
        />
      </MasterSection>
    </MasterForm>
  );
}
