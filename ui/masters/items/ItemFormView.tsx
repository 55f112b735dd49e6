import { FormField } from '../../frame/widgets/FormField';
import { MasterForm, MasterSection } from '../kit/MasterForm';
import { groupLabel, type GroupRecord } from '../shared/masterCalls';
import { withCurrent } from '../ledgers/places';
import { CategoryPicker } from './CategoryPicker';
import { ITEM_GST_RATES, SUPPLY_TYPES, TAXABILITY_TYPES, type ItemForm } from './itemRecord';

export type ItemList = 'groups' | 'categories' | 'units' | 'uqc';

function ManageButton({ onClick, label = '⚙️ Manage' }: { onClick(): void; label?: string }) {
  return (
    <button className="btn btn-tiny" type="button" tabIndex={-1} onClick={onClick}>
      {label}
    </button>
  );
}

export function ItemFormView({
  form,
  altering,
  groups,
  categories,
  units,
  uqcCodes,
  showBatches,
  saving,
  findingHsn,
  setField,
  onFindHsn,
  onManage,
  onSave,
  onCancel,
}: {
  form: ItemForm;
  altering: boolean;
  groups: readonly GroupRecord[];
  categories: readonly string[];
  units: readonly string[];
  uqcCodes: readonly string[];
  showBatches: boolean;
  saving: boolean;
  findingHsn: boolean;
  setField(field: string, value: unknown): void;
  onFindHsn(): void;
  onManage(list: ItemList): void;
  onSave(): void;
  onCancel(): void;
}) {
  const text = (field: string) => String(form[field] ?? '');
  const groupNames = withCurrent(
    groups.map((group) => group.group_name),
    form.item_group,
  );
  const labelOfGroup = (name: string) => {
    const record = groups.find((group) => group.group_name === name);
    return record ? groupLabel(record) : name;
  };
  return (
    <MasterForm
      label="Item form"
      heading={altering ? '✏️ Alter Item' : '✨ Stock Item Creation'}
      saveLabel="💾 Save Item"
      savingLabel="Saving..."
      saving={saving}
      onSave={onSave}
      onCancel={onCancel}
    >
      <MasterSection title="General Details">
        <div className="form-grid">
          <FormField label={<>Stock Item Name <span className="required">*</span></>} wide>
            <input
              className="input"
              type="text"
              required
              autoFocus
              autoComplete="off"
              value={text('item_name')}
              onChange={(event) => setField('item_name', event.target.value)}
            />
          </FormField>
          <FormField label="Under Group" action={<ManageButton onClick={() => onManage('groups')} />}>
            <select className="input" value={text('item_group')} onChange={(event) => setField('item_group', event.target.value)}>
              {groupNames.map((name) => (
                <option key={name} value={name}>
                  {labelOfGroup(name)}
                </option>
              ))}
            </select>
          </FormField>
          <div className="field field-with-action">
            <span className="field-label">Category</span>
            <span className="field-action">
              <ManageButton onClick={() => onManage('categories')} />
            </span>
            <CategoryPicker value={form.item_category} categories={categories} onChange={(value) => setField('item_category', value)} />
          </div>
          <FormField label="Item Size">
            <input
              className="input"
              type="text"
              placeholder="e.g. XL, 42"
              value={text('item_size')}
              onChange={(event) => setField('item_size', event.target.value)}
            />
          </FormField>
          <FormField label="Unit" action={<ManageButton label="⚙️" onClick={() => onManage('units')} />}>
            <select className="input" value={text('unit')} onChange={(event) => setField('unit', event.target.value)}>
              {withCurrent(units, text('unit')).map((unit) => (
                <option key={unit} value={unit}>
                  {unit}
                </option>
              ))}
            </select>
          </FormField>
          <FormField label="UQC (Govt. Code)" action={<ManageButton onClick={() => onManage('uqc')} />}>
            <select className="input" value={text('uqc')} onChange={(event) => setField('uqc', event.target.value)}>
              {withCurrent(uqcCodes, text('uqc')).map((code) => (
                <option key={code} value={code}>
                  {code}
                </option>
              ))}
            </select>
          </FormField>
        </div>
      </MasterSection>

      <MasterSection title="Pricing Details">
        <div className="form-grid">
          <FormField label="Purchase Rate (Cost) ₹">
            <input
              className="input num-input"
              type="number"
              step="any"
              value={text('purchase_price')}
              onChange={(event) => setField('purchase_price', event.target.value)}
            />
          </FormField>
          <FormField label="Standard Selling Rate ₹">
            <input
              className="input num-input"
              type="number"
              step="any"
              value={text('opening_value')}
              onChange={(event) => setField('opening_value', event.target.value)}
            />
          </FormField>
          {showBatches && (
            <div className="check-pair field-wide">
              <label className="check-row">
                <input
                  type="checkbox"
                  checked={form.maintain_batches === true}
                  onChange={(event) => setField('maintain_batches', event.target.checked)}
                />
                Maintain in Batches
              </label>
              {form.maintain_batches === true && (
                <label className="check-row">
                  <input
                    type="checkbox"
                    checked={form.maintain_expiry === true}
                    onChange={(event) => setField('maintain_expiry', event.target.checked)}
                  />
                  Maintain Expiry Dates
                </label>
              )}
            </div>
          )}
        </div>
      </MasterSection>

      <MasterSection title="Statutory & Taxation (GST)">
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
              {withCurrent(SUPPLY_TYPES, form.type_of_supply).map((type) => (
                <option key={type} value={type}>
                  {type}
                </option>
              ))}
            </select>
          </FormField>
          {form.gst_applicability === 'Applicable' && (
            <>
              <FormField label="HSN/SAC Details" wide>
                <select className="input" value={form.hsn_source} onChange={(event) => setField('hsn_source', event.target.value)}>
                  <option value="As per company">As per company</option>
                  <option value="Specify details here">Specify details here</option>
                </select>
              </FormField>
              {form.hsn_source === 'Specify details here' && (
                <div className="sub-block field-wide hsn-block">
                  <div className="form-grid">
                    <FormField label="HSN Code">
                      <input
                        className="input mono"
                        type="text"
                        value={text('hsn_code')}
                        onChange={(event) => setField('hsn_code', event.target.value)}
                      />
                    </FormField>
                    <FormField label="Description">
                      <input
                        className="input"
                        type="text"
                        value={text('hsn_description')}
                        onChange={(event) => setField('hsn_description', event.target.value)}
                      />
                    </FormField>
                  </div>
                  <button
                    className="btn btn-secondary btn-small btn-ai hsn-find"
                    type="button"
                    tabIndex={-1}
                    disabled={findingHsn || text('item_name') === ''}
                    onClick={onFindHsn}
                  >
                    {findingHsn ? '⏳ Finding Accurate HSN & GST...' : '✨ Auto Find HSN & GST %'}
                  </button>
                </div>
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
                <FormField label="GST Rate %">
                  <select className="input" value={text('gst_rate')} onChange={(event) => setField('gst_rate', event.target.value)}>
                    {withCurrent(ITEM_GST_RATES, text('gst_rate')).map((rate) => (
                      <option key={rate} value={rate}>
                        {rate}%
                      </option>
                    ))}
                  </select>
                </FormField>
              )}
            </>
          )}
        </div>
      </MasterSection>
    </MasterForm>
  );
}
