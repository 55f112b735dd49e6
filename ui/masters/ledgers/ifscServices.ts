// The public IFSC directories the ledger form asks for a bank's name and
// branch. They are reached from the page itself, without a key; the addresses
// live here alone so that a directory that moves is changed in one place.

/** Answers GET {base}/{IFSC} with `BANK` and `BRANCH`. */
export const PRIMARY_IFSC_DIRECTORY = 'https://ifsc.razorpay.com';

/** Answers GET {base}/api/v1/ifsc/{IFSC} with `bank` and `branch`. */
export const FALLBACK_IFSC_DIRECTORY = 'https://ifsc-directory.tavrello.in';
