import { useState } from 'react';
import { Modal } from '../../frame/widgets/Modal';
import type { EwayBillMode } from './header';
import type { DispatchDetails } from './invoiceRecord';
import { textOf } from './numbers';

export interface EwayDetails {
  distance: string;
  transporter_id: string;
  vehicle_type: string;
}

export interface PartyForConsignee {
  ledger_name: string;
  address?: unknown;
  state?: unknown;
  gstin?: unknown;
  shipping_addresses?: unknown;
  [field: string]: unknown;
}

interface ShippingAddress {
  title?: string;
  name?: string;
  address?: string;
  state?: string;
  gstin?: string;
}

export function shippingAddressesOf(party: PartyForConsignee | null): ShippingAddress[] {
  if (!party) return [];
  let list: unknown = party.shipping_addresses;
  if (typeof list === 'string') {
    try {
      list = JSON.parse(list);
    } catch {
      return [];
    }
  }
  return Array.isArray(list) ? list.filter((entry): entry is ShippingAddress => entry !== null && typeof entry === 'object') : [];
}

/** The consignee fields for the party itself, or for one of its shipping addresses. */
export function consigneeFrom(party: PartyForConsignee, address?: ShippingAddress): Partial<DispatchDetails> {
  if (!address) {
    return {
      consignee_name: party.ledger_name,
      consignee_address: textOf(party.address),
      consignee_state: textOf(party.state),
      consignee_gstin: textOf(party.gstin),
    };
  }
  return {
    consignee_name: address.name || party.ledger_name,
    consignee_address: textOf(address.address),
    consignee_state: address.state || textOf(party.state),
    consignee_gstin: address.gstin || textOf(party.gstin),
  };
}

export const EWAY_PORTAL_ADDRESS = 'https://ewaybillgst.gov.in/';

export interface DispatchDialogProps {
  dispatch: DispatchDetails;
  onDispatch(change: Partial<DispatchDetails>): void;
  party: PartyForConsignee | null;
  outward: boolean;
  eInvoice: boolean;
  ewayMode: EwayBillMode;
  onEwayMode(mode: EwayBillMode): void;
  eway: EwayDetails;
  onEway(change: Partial<EwayDetails>): void;
  manualNo: string;
  manualDate: string;
  onManual(change: { no?: string; date?: string }): void;
  irn: string;
  distanceBusy: boolean;
  onCalcDistance(): void;
  onTransporterLeave(): void;
  onOpenPortal(): void;
  onClose(): void;
}

function Field({ label, value, onChange, placeholder, type = 'text', maxLength }: {
  label: string;
  value: string;
  onChange(value: string): void;
  placeholder?: string;
  type?: string;
  maxLength?: number;
}) {
  return (
    <label className="field">
      <span className="field-label">{label}</span>
      <input className="input" type={type} value={value} placeholder={placeholder} maxLength={maxLength} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}

/** Order, consignee and dispatch details, and how the e-way bill is made. */
export function DispatchDialog(props: DispatchDialogProps) {
  const { dispatch, onDispatch, party, outward, ewayMode, eway } = props;
  const [sameAsParty, setSameAsParty] = useState(false);
  const [otherReferences, setOtherReferences] = useState('');
  const addresses = shippingAddressesOf(party);
  const bind = (key: keyof DispatchDetails) => ({ value: dispatch[key], onChange: (value: string) => onDispatch({ [key]: value }) });

  return (
    <Modal label="🚚 Dispatch, Order & Consignee Details" onClose={props.onClose} wide>
      <h2 className="modal-title">🚚 Dispatch, Order &amp; Consignee Details</h2>
      <div className="inv-dialog-body">
        <section className="form-section">
          <h3 className="form-section-title">Order Details</h3>
          <div className="form-grid">
            <Field label="Mode/Terms of Payment" {...bind('payment_terms')} />
            <Field label="Other References" placeholder="e.g. Email/PO Ref" value={otherReferences} onChange={setOtherReferences} />
            <Field label="Buyer's Order No." {...bind('buyer_order_no')} />
            <Field label="Order Date" type="date" {...bind('buyer_order_date')} />
          </div>
        </section>

        <section className="form-section">
          <h3 className="form-section-title">Consignee (Ship To)</h3>
          {party && addresses.length > 0 && (
            <select
              className="input inv-wide-input"
              aria-label="Ship to"
              defaultValue=""
              onChange={(event) => {
                const choice = event.target.value;
                if (choice === 'primary') onDispatch(consigneeFrom(party));
                else if (choice !== '') onDispatch(consigneeFrom(party, addresses[Number(choice)]));
              }}
            >
              <option value="">-- Select Branch/Godown --</option>
              <option value="primary">📍 Primary Address (Same as Party)</option>
              {addresses.map((address, index) => (
                <option key={index} value={String(index)}>
                  🏢 {address.title}
                </option>
              ))}
            </select>
          )}
          <label className="check-row">
            <input
              type="checkbox"
              checked={sameAsParty}
              onChange={(event) => {
                setSameAsParty(event.target.checked);
                if (event.target.checked && party) onDispatch(consigneeFrom(party));
                else onDispatch({ consignee_name: '', consignee_address: '', consignee_gstin: '', consignee_state: '' });
              }}
            />
            Same as Party
          </label>
          <div className="form-grid">
            <Field label="Consignee Name" placeholder="Leave blank to use Buyer Name" {...bind('consignee_name')} />
            <Field label="Consignee Address" {...bind('consignee_address')} />
            <Field label="Consignee GSTIN / UIN" {...bind('consignee_gstin')} />
          </div>
        </section>

        <section className="form-section">
          <h3 className="form-section-title">Dispatch Details</h3>
          <div className="form-grid form-grid-3">
            <Field label="Delivery Note / Doc No." {...bind('dispatch_doc_no')} />
            <Field label="Delivery Note Date" type="date" {...bind('dispatch_date')} />
            <Field label="Dispatched Through" {...bind('dispatched_through')} />
            <Field label="Destination" {...bind('destination')} />
            <Field label="Carrier / Agent" {...bind('carrier_agent')} />
            <Field label="LR/RR No." {...bind('lr_rr_no')} />
            <Field label="Vehicle No. *" {...bind('vehicle_no')} />
            <Field label="Dest. Pincode *" maxLength={6} value={dispatch.destination_pincode} onChange={(value) => onDispatch({ destination_pincode: value.slice(0, 6) })} />
            <Field label="Terms of Delivery" {...bind('terms_of_delivery')} />
          </div>
        </section>

        <section className="form-section">
          <h3 className="form-section-title">E-Way Bill Mode</h3>
          <select className="input inv-wide-input" aria-label="E-Way Bill Mode" value={ewayMode} onChange={(event) => props.onEwayMode(event.target.value as EwayBillMode)}>
            <option value="None">Not Required</option>
            {outward && <option value="Auto">⚡ Auto-Generate</option>}
            <option value="Manual">✍️ Manual Entry</option>
          </select>
          {ewayMode === 'Auto' && outward && (
            <div className="inv-eway-row">
              <input className="input" type="number" placeholder="Distance (Km)" aria-label="Distance (Km)" value={eway.distance} onChange={(event) => props.onEway({ distance: event.target.value })} />
              <button className="btn btn-secondary" type="button" disabled={props.distanceBusy} onClick={props.onCalcDistance}>
                ⚡ Calc
              </button>
              <input
                className="input"
                placeholder="Transporter ID (GSTIN)..."
                aria-label="Transporter ID"
                value={eway.transporter_id}
                onChange={(event) => props.onEway({ transporter_id: event.target.value.toUpperCase() })}
                onBlur={props.onTransporterLeave}
              />
            </div>
          )}
          {ewayMode === 'Manual' && (
            <div className="inv-eway-row">
              <span className="field-label">Generate Manually:</span>
              <button className="btn btn-secondary" type="button" onClick={props.onOpenPortal}>
                🌐 Open E-Way Bill Portal ↗
              </button>
              <input className="input" placeholder="12-Digit EWB No." aria-label="E-Way Bill No." value={props.manualNo} onChange={(event) => props.onManual({ no: event.target.value })} />
              <input className="input" type="date" aria-label="E-Way Bill Date" value={props.manualDate} onChange={(event) => props.onManual({ date: event.target.value })} />
            </div>
          )}
        </section>

        {outward && props.eInvoice && (
          <section className="form-section">
            <h3 className="form-section-title">E-Invoice (IRN)</h3>
            <div className="inv-eway-row">
              <input className="input" readOnly placeholder="Generated IRN..." aria-label="IRN" value={props.irn} />
              <button className="btn btn-secondary" type="button" disabled={props.distanceBusy || props.irn !== ''}>
                {props.irn ? '✅ Generated' : '⚡ Generate'}
              </button>
            </div>
          </section>
        )}
      </div>
      <div className="modal-actions">
        <button className="btn btn-primary" type="button" onClick={props.onClose}>
          Save &amp; Close
        </button>
      </div>
    </Modal>
  );
}
