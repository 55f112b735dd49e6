import { useState } from 'react';
import { FormField } from '../../frame/widgets/FormField';
import { MasterForm, MasterSection } from '../kit/MasterForm';
import { Switch } from '../../frame/widgets/Switch';
import { groupLabel, type GroupRecord } from '../shared/masterCalls';
import {
  BANK_GROUP,
  consigneeSameAsParty,
  CUSTOM,
  DEFAULT_GROUP,
  DUTIES_GROUP,
  DUTY_TYPES,
  effectiveGroup,
  GROUP_NATURES,
  GSTIN_LENGTH,
  IFSC_LENGTH,
  isPartyGroup,
  namesNewGroup,
  newGroupPlacement,
  NOT_APPLICABLE,
  REGISTRATION_TYPES,
  resolvePlace,
  TAXABILITY_TYPES,
  withNewGroupPlacement,
  withNewShippingAddress,
  type LedgerForm,
  type ShippingAddress,
} from './ledgerRecord';
import { GstinNote } from '../../frame/widgets/GstinNote';
import { cityChoices, countryChoices, stateChoices, withCurrent } from './places';
import { PlaceChoice } from './PlaceChoice';

export type ManagedList = 'groups' | 'countries' | 'states' | 'cities' | 'gstRates' | 'priceLevels';

export interface LedgerFormBusy {
  saving: boolean;
  guessing: boolean;
  gstin: boolean;
  ifsc: boolean;
}

function ManageButton({ onClick, label = '⚙️ Manage' }: { onClick(): void; label?: string }) {
  return (
    <button className="btn btn-tiny" type="button" tabIndex={-1} onClick={onClick}>
      {label}
    </button>
  );
}

/** The ledger form: every section of the record, shown as the group asks. */
export function LedgerFormView({
  form,
  altering,
  groups,
  userCountries,
  userStates,
  userCities,
  gstRates,
  priceLevels,
  showPriceLevel,
  busy,
  setField,
  setForm,
  onGuessGroup,
  onFetchGstin,
  onManage,
  onSave,
  onCancel,
}: {
  form: LedgerForm;
  altering: boolean;
  groups: readonly GroupRecord[];
  userCountries: readonly string[];
  userStates: readonly string[];
  userCities: readonly string[];
  gstRates: readonly string[];
  priceLevels: readonly string[];
  showPriceLevel: boolean;
  busy: LedgerFormBusy;
  setField(field: string, value: unknown): void;
  setForm(update: (form: LedgerForm) => LedgerForm): void;
  onGuessGroup(): void;
  onFetchGstin(): void;
  onManage(list: ManagedList): void;
  onSave(): void;
  onCancel(): void;
}) {
  const [sameAsParty, setSameAsParty] = useState(false);
  const group = effectiveGroup(form);
  const party = isPartyGroup(group);
  const country = resolvePlace(form.country, form.custom_country);
  // The server checks GSTINs of parties in India (a foreign party may keep its own tax number).
  const indian = country.trim() === '' || country.trim() === 'India';
  const states = stateChoices(country, userStates);
  const groupNames = groups.map((record) => record.group_name);
  const labelOfGroup = (name: string) => {
    const record = groups.find((candidate) => candidate.group_name === name);
    return record ? groupLabel(record) : name;
  };
  const text = (field: string) => String(form[field] ?? '');

  const setAddress = (index: number, field: keyof ShippingAddress, value: string) =>
    setForm((previous) => ({
      ...previous,
      shipping_addresses: previous.shipping_addresses.map((entry, position) =>
        position === index ? { ...entry, [field]: value } : entry,
      ),
    }));

  return (
    <MasterForm
      label="Ledger form"
      heading={altering ? '✏️ Alter Ledger Account' : '✨ Create New Ledger Account'}
      saveLabel="💾 Save Ledger"
      savingLabel="Saving..."
      saving={busy.saving}
      onSave={onSave}
      onCancel={onCancel}
    >
      <MasterSection title="General Details">
        <div className="form-grid">
          <FormField
            label={<>Ledger Name <span className="required">*</span></>}
            wide
            action={
              <button
                className="btn btn-tiny btn-ai"
                type="button"
                tabIndex={-1}
                title="AI - Auto Guess Group"
                disabled={busy.guessing || text('ledger_name') === ''}
                onClick={onGuessGroup}
              >
                {busy.guessing ? '⏳...' : '✨ Auto Group'}
              </button>
            }
          >
            <input
              className="input"
              type="text"
              required
              autoFocus
              autoComplete="off"
              value={text('ledger_name')}
              onChange={(event) => setField('ledger_name', event.target.value)}
            />
          </FormField>
          <PlaceChoice
            label="Under Group"
            value={form.group_name}
            typed={form.custom_group}
            choices={groupNames}
            customLabel="➕ Custom Group..."
            typeHint="Type Custom Group"
            optionLabel={labelOfGroup}
            action={<ManageButton onClick={() => onManage('groups')} />}
            onChoose={(value) => setField('group_name', value)}
            onType={(value) => setField('custom_group', value)}
            onLeaveCustom={() => setField('group_name', DEFAULT_GROUP)}
          />
          {namesNewGroup(form, groupNames) && (
            <FormField label="New Group Under" note="(created with the ledger)">
              <select
                className="input"
                required
                value={newGroupPlacement(form)}
                onChange={(event) => setForm((previous) => withNewGroupPlacement(previous, event.target.value))}
              >
                <option value="">-- Choose --</option>
                {GROUP_NATURES.map((nature) => (
                  <option key={nature} value={`nature:${nature}`}>
                    Primary ({nature})
                  </option>
                ))}
                {groups.map((record) => (
                  <option key={record.group_name} value={`group:${record.group_name}`}>
                    {groupLabel(record)}
                  </option>
                ))}
              </select>
            </FormField>
          )}
          <div className="field-pair">
            <FormField label="Opening Bal.">
              <input
                className="input num-input"
                type="number"
                step="any"
                value={text('opening_balance')}
                onChange={(event) => setField('opening_balance', event.target.value)}
              />
            </FormField>
            <FormField label="Dr/Cr">
              <select className="input" value={form.balance_type} onChange={(event) => setField('balance_type', event.target.value)}>
                <option value="Dr">Dr</option>
                <option value="Cr">Cr</option>
              </select>
            </FormField>
          </div>
        </div>
      </MasterSection>

      {party && (
        <MasterSection title="Advanced Features">
          <div className="form-grid form-grid-3">
            <FormField label="Credit Limit (₹)">
              <input
                className="input num-input"
                type="number"
                step="any"
                value={text('credit_limit')}
                onChange={(event) => setField('credit_limit', event.target.value)}
              />
            </FormField>
            <FormField label="Credit Period (Days)" note="bills fall due after these days">
              <input
                className="input num-input"
                type="number"
                min="0"
                step="1"
                value={text('credit_days')}
                onChange={(event) => setField('credit_days', event.target.value)}
              />
            </FormField>
            <FormField label="Activate Interest?">
              <select
                className="input"
                value={form.activate_interest}
                onChange={(event) => setField('activate_interest', event.target.value)}
              >
                <option value="No">No</option>
                <option value="Yes">Yes</option>
              </select>
            </FormField>
            {form.activate_interest === 'Yes' && (
              <FormField label="Rate of Interest (%) p.a." note="% per 365-days">
                <input
                  className="input num-input"
                  type="number"
                  step="any"
                  value={text('interest_rate')}
                  onChange={(event) => setField('interest_rate', event.target.value)}
                />
              </FormField>
            )}
          </div>
        </MasterSection>
      )}

      {showPriceLevel && party && (
        <MasterSection title="🏷️ Pricing Level">
          <div className="form-grid">
            <FormField label="Pricing Level" action={<ManageButton onClick={() => onManage('priceLevels')} />}>
              <select className="input" value={form.price_level} onChange={(event) => setField('price_level', event.target.value)}>
                <option value={NOT_APPLICABLE}>Not Applicable (Standard Rate)</option>
                {withCurrent(priceLevels, form.price_level === NOT_APPLICABLE ? '' : form.price_level).map((level) => (
                  <option key={level} value={level}>
                    {level}
                  </option>
                ))}
              </select>
            </FormField>
          </div>
        </MasterSection>
      )}

      <MasterSection title="Mailing Details" className={busy.gstin ? 'is-busy' : ''}>
        {busy.gstin && <p className="busy-note">⏳ Fetching details from the GST records...</p>}
        <div className="form-grid">
          <FormField label="Mobile No.">
            <input
              className="input"
              type="tel"
              maxLength={15}
              value={text('mobile_no')}
              onChange={(event) => setField('mobile_no', event.target.value)}
            />
          </FormField>
          <FormField label="Email ID">
            <input className="input" type="email" value={text('email')} onChange={(event) => setField('email', event.target.value)} />
          </FormField>
          <FormField label="Address" wide>
            <textarea
              className="input textarea"
              rows={2}
              value={text('address')}
              onChange={(event) => setField('address', event.target.value)}
            />
          </FormField>
          <PlaceChoice
            label="Country"
            value={form.country}
            typed={form.custom_country}
            choices={countryChoices(userCountries)}
            emptyLabel="-- Select Country --"
            typeHint="Type Country"
            action={<ManageButton label="⚙️" onClick={() => onManage('countries')} />}
            onChoose={(value) => setField('country', value)}
            onType={(value) => setField('custom_country', value)}
            onLeaveCustom={() => setField('country', 'India')}
          />
          <PlaceChoice
            label="State"
            value={form.state}
            typed={form.custom_state}
            choices={states}
            emptyLabel="-- Select --"
            typeHint="Type State"
            disabled={form.country === '' || form.country === CUSTOM}
            action={<ManageButton label="⚙️" onClick={() => onManage('states')} />}
            onChoose={(value) => setField('state', value)}
            onType={(value) => setField('custom_state', value)}
            onLeaveCustom={() => setField('state', '')}
          />
          <PlaceChoice
            label="City"
            value={form.city}
            typed={form.custom_city}
            choices={cityChoices(form.state, userCities)}
            emptyLabel="-- Select --"
            typeHint="Type City"
            disabled={form.state === '' || form.state === CUSTOM}
            action={<ManageButton label="⚙️" onClick={() => onManage('cities')} />}
            onChoose={(value) => setField('city', value)}
            onType={(value) => setField('custom_city', value)}
            onLeaveCustom={() => setField('city', '')}
          />
          <FormField label="Pincode">
            <input
              className="input"
              type="text"
              inputMode="numeric"
              maxLength={6}
              value={text('pincode')}
              onChange={(event) => setField('pincode', event.target.value)}
            />
          </FormField>
        </div>
      </MasterSection>

      {party && (
        <MasterSection title="Consignee (Ship To)">
          <label className="check-row section-check">
            <input
              type="checkbox"
              checked={sameAsParty}
              onChange={(event) => {
                setSameAsParty(event.target.checked);
                setForm((previous) => consigneeSameAsParty(previous, event.target.checked));
              }}
            />
            Same as Party
          </label>
          <div className="form-grid">
            <FormField label="Consignee Name">
              <input
                className="input"
                type="text"
                value={text('consignee_name')}
                onChange={(event) => setField('consignee_name', event.target.value)}
              />
            </FormField>
            <FormField label="State">
              <select
                className="input"
                value={text('consignee_state')}
                onChange={(event) => setField('consignee_state', event.target.value)}
              >
                <option value="">-- Same as Party --</option>
                {withCurrent(states, text('consignee_state')).map((state) => (
                  <option key={state} value={state}>
                    {state}
                  </option>
                ))}
              </select>
            </FormField>
            <FormField label="Shipping Address" wide>
              <textarea
                className="input textarea"
                rows={2}
                value={text('consignee_address')}
                onChange={(event) => setField('consignee_address', event.target.value)}
              />
            </FormField>
            <FormField label="GSTIN / UIN" problem={<GstinNote value={form.consignee_gstin} checked={indian} />}>
              <input
                className="input mono"
                type="text"
                maxLength={GSTIN_LENGTH}
                value={text('consignee_gstin')}
                onChange={(event) => setField('consignee_gstin', event.target.value)}
              />
            </FormField>
          </div>
        </MasterSection>
      )}

      {party && (
        <MasterSection title="🏢 Multiple Mailing Details">
          <div className="section-actions">
            <button className="btn btn-secondary btn-small" type="button" onClick={() => setForm(withNewShippingAddress)}>
              ➕ Add Address
            </button>
          </div>
          {form.shipping_addresses.length === 0 ? (
            <div className="empty-state small">No alternate mailing addresses added.</div>
          ) : (
            <div className="address-list">
              {form.shipping_addresses.map((entry, index) => (
                <fieldset className="address-card" key={index} aria-label={`Mailing address ${index + 1}`}>
                  <button
                    className="btn btn-icon address-remove"
                    type="button"
                    tabIndex={-1}
                    aria-label={`Remove ${entry.title || `address ${index + 1}`}`}
                    onClick={() =>
                      setForm((previous) => ({
                        ...previous,
                        shipping_addresses: previous.shipping_addresses.filter((_entry, position) => position !== index),
                      }))
                    }
                  >
                    ✖
                  </button>
                  <div className="form-grid">
                    <input
                      className="input address-title"
                      type="text"
                      placeholder="Address Title (e.g. Branch 1)"
                      aria-label="Address Title (e.g. Branch 1)"
                      value={entry.title ?? ''}
                      onChange={(event) => setAddress(index, 'title', event.target.value)}
                    />
                    <input
                      className="input"
                      type="text"
                      placeholder="Mailing Name"
                      aria-label="Mailing Name"
                      value={entry.name ?? ''}
                      onChange={(event) => setAddress(index, 'name', event.target.value)}
                    />
                    <textarea
                      className="input textarea field-wide"
                      rows={2}
                      placeholder="Address"
                      aria-label="Address"
                      value={entry.address ?? ''}
                      onChange={(event) => setAddress(index, 'address', event.target.value)}
                    />
                    <select
                      className="input"
                      aria-label="State"
                      value={entry.state ?? ''}
                      onChange={(event) => setAddress(index, 'state', event.target.value)}
                    >
                      <option value="">-- Select State --</option>
                      {withCurrent(states, entry.state ?? '').map((state) => (
                        <option key={state} value={state}>
                          {state}
                        </option>
                      ))}
                    </select>
                    <input
                      className="input mono"
                      type="text"
                      maxLength={GSTIN_LENGTH}
                      placeholder="GSTIN / UIN"
                      aria-label="GSTIN / UIN"
                      value={entry.gstin ?? ''}
                      onChange={(event) => setAddress(index, 'gstin', event.target.value)}
                    />
                    <GstinNote value={entry.gstin} checked={indian} />
                  </div>
                </fieldset>
              ))}
            </div>
          )}
        </MasterSection>
      )}

      <MasterSection title="Tax & Statutory Details">
        <div className="sub-block">
          <h3 className="sub-block-title">Statutory Details (Services/Freight)</h3>
          <div className="form-grid">
            <FormField label="GST Applicability">
              <select
                className="input"
                value={form.gst_applicability}
                onChange={(event) => setField('gst_applicability', event.target.value)}
              >
                <option value="Applicable">Applicable</option>
                <option value="Not Applicable">Not Applicable</option>
              </select>
            </FormField>
            <FormField label="Type of Supply">
              <select className="input" value={form.type_of_supply} onChange={(event) => setField('type_of_supply', event.target.value)}>
                <option value="Services">Services</option>
                <option value="Goods">Goods</option>
              </select>
            </FormField>
            {form.gst_applicability === 'Applicable' && (
              <>
                <FormField label="HSN/SAC Details">
                  <select className="input" value={form.hsn_source} onChange={(event) => setField('hsn_source', event.target.value)}>
                    <option value="As per Company/Group">As per Company/Group</option>
                    <option value="Specify details here">Specify details here</option>
                  </select>
                </FormField>
                {form.hsn_source === 'Specify details here' ? (
                  <FormField label="HSN / SAC Code">
                    <input
                      className="input mono"
                      type="text"
                      value={text('hsn_code')}
                      onChange={(event) => setField('hsn_code', event.target.value)}
                    />
                  </FormField>
                ) : (
                  <div />
                )}
                <FormField label="Taxability Type">
                  <select
                    className="input"
                    value={form.taxability_type}
                    onChange={(event) => setField('taxability_type', event.target.value)}
                  >
                    {TAXABILITY_TYPES.map((type) => (
                      <option key={type} value={type}>
                        {type}
                      </option>
                    ))}
                  </select>
                </FormField>
                {form.taxability_type === 'Taxable' && (
                  <FormField label="GST Rate (%)" action={<ManageButton label="⚙️" onClick={() => onManage('gstRates')} />}>
                    <select className="input" value={text('gst_rate')} onChange={(event) => setField('gst_rate', event.target.value)}>
                      <option value="0">0%</option>
                      {withCurrent(gstRates, text('gst_rate') === '0' ? '' : text('gst_rate')).map((rate, index) => (
                        <option key={`${index}-${rate}`} value={rate}>
                          {rate}%
                        </option>
                      ))}
                    </select>
                  </FormField>
                )}
              </>
            )}
          </div>
        </div>

        <div className="form-grid statutory-grid">
          <FormField label="Registration Type">
            <select
              className="input"
              value={form.registration_type}
              onChange={(event) => setField('registration_type', event.target.value)}
            >
              {withCurrent(REGISTRATION_TYPES, form.registration_type).map((type) => (
                <option key={type} value={type}>
                  {type}
                </option>
              ))}
            </select>
          </FormField>
          <FormField
            label="GSTIN / UIN"
            problem={<GstinNote value={form.gstin} checked={indian} />}
            action={
              <button
                className="btn btn-tiny"
                type="button"
                tabIndex={-1}
                disabled={busy.gstin || text('gstin').length < GSTIN_LENGTH}
                onClick={onFetchGstin}
              >
                🔍 Auto Fill
              </button>
            }
          >
            <input
              className="input mono"
              type="text"
              maxLength={GSTIN_LENGTH}
              autoComplete="off"
              value={text('gstin')}
              onChange={(event) => setField('gstin', event.target.value)}
            />
          </FormField>
          <FormField label="PAN Number">
            <input
              className="input mono"
              type="text"
              maxLength={10}
              autoComplete="off"
              value={text('pan_no')}
              onChange={(event) => setField('pan_no', event.target.value)}
            />
          </FormField>
          <div className="check-pair">
            <label className="check-row">
              <input
                type="checkbox"
                checked={form.is_tds_deductible === true}
                onChange={(event) => setField('is_tds_deductible', event.target.checked)}
              />
              TDS Deductible
            </label>
            <label className="check-row">
              <input
                type="checkbox"
                checked={form.is_tcs_applicable === true}
                onChange={(event) => setField('is_tcs_applicable', event.target.checked)}
              />
              TCS Applicable
            </label>
          </div>
          {group === DUTIES_GROUP && (
            <FormField label="Type of Duty/Tax">
              <select className="input" value={text('duty_type')} onChange={(event) => setField('duty_type', event.target.value)}>
                <option value="">Read from the name</option>
                {DUTY_TYPES.map((type) => (
                  <option key={type} value={type}>
                    {type}
                  </option>
                ))}
              </select>
            </FormField>
          )}
          {(form.is_tds_deductible === true || text('duty_type') === 'TDS') && (
            <FormField label="TDS Section">
              <input
                className="input mono"
                type="text"
                maxLength={12}
                placeholder="194C"
                value={text('tds_section')}
                onChange={(event) => setField('tds_section', event.target.value.toUpperCase())}
              />
            </FormField>
          )}
          {(form.is_tcs_applicable === true || text('duty_type') === 'TCS') && (
            <FormField label="TCS Section">
              <input
                className="input mono"
                type="text"
                maxLength={12}
                placeholder="206C(1H)"
                value={text('tcs_section')}
                onChange={(event) => setField('tcs_section', event.target.value.toUpperCase())}
              />
            </FormField>
          )}
          <div className="field-wide">
            <Switch
              label="Is MSME Registered? (Form 1)"
              note="Track 45-days pending payment rule."
              checked={form.is_msme === true}
              onChange={(checked) => setField('is_msme', checked)}
            />
          </div>
          {form.is_msme === true && (
            <>
              <FormField label="MSME Type">
                <select className="input" value={text('msme_type')} onChange={(event) => setField('msme_type', event.target.value)}>
                  <option value="">Select Type</option>
                  <option value="Micro">Micro</option>
                  <option value="Small">Small</option>
                  <option value="Medium">Medium (Not covered under 45-days rule)</option>
                </select>
              </FormField>
              <FormField label="Udyam Reg. No.">
                <input
                  className="input mono"
                  type="text"
                  value={text('udyam_no')}
                  onChange={(event) => setField('udyam_no', event.target.value.toUpperCase())}
                />
              </FormField>
            </>
          )}
        </div>
      </MasterSection>

      {group === BANK_GROUP && (
        <MasterSection title="🏦 Bank Account Details">
          <div className="form-grid">
            <FormField label="A/c Number">
              <input
                className="input mono"
                type="text"
                value={text('bank_account')}
                onChange={(event) => setField('bank_account', event.target.value)}
              />
            </FormField>
            <FormField label="IFSC Code" note={busy.ifsc ? '⏳' : undefined}>
              <input
                className="input mono"
                type="text"
                maxLength={IFSC_LENGTH}
                autoComplete="off"
                value={text('bank_ifsc')}
                onChange={(event) => setField('bank_ifsc', event.target.value)}
              />
            </FormField>
            <FormField label="Bank Name">
              <input className="input" type="text" value={text('bank_name')} onChange={(event) => setField('bank_name', event.target.value)} />
            </FormField>
            <FormField label="Branch Name">
              <input
                className="input"
                type="text"
                value={text('branch_name')}
                onChange={(event) => setField('branch_name', event.target.value)}
              />
            </FormField>
          </div>
        </MasterSection>
      )}
    </MasterForm>
  );
}
