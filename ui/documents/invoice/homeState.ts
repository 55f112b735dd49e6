// The supply rule and the state codes live in the frame, for every screen
// family; the invoice modules keep reading them from here.
export * from '../../frame/gstState';
