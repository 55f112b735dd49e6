// The GST state code table lives in the frame with the supply rule.
export { NO_STATE_CODE, stateCode, stateCodeEntries } from '../../frame/gstState';
