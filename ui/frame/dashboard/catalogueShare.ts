// "Share Catalog": a WhatsApp message with the link to the company's page on
// the public catalogue site. Nothing is sent from here; the user picks the
// chat in WhatsApp.

import { openExternal } from '../pageHost';

export const PUBLIC_CATALOGUE_SITE = 'https://catalog.tavrello.in/catalog/share';
export const WHATSAPP_CHAT_ADDRESS = 'https://wa.me/';

export function catalogueLink(companyId: number | string | null | undefined): string {
  return `${PUBLIC_CATALOGUE_SITE}/${companyId ?? 1}`;
}

export function catalogueMessage(companyName: string | null | undefined, link: string): string {
  const company = companyName || 'our company';
  return `Hello Sir! Here is the updated Live Inventory of ${company}. 🔗 *Check Current Stock & Price Now:* ${link}`;
}

export function catalogueShareAddress(companyId: number | string | null | undefined, companyName: string | null | undefined): string {
  return `${WHATSAPP_CHAT_ADDRESS}?text=${encodeURIComponent(catalogueMessage(companyName, catalogueLink(companyId)))}`;
}

/** Opens the chat in a new browser window: the system browser inside the desktop shell. */
export function openCatalogueShare(address: string): void {
  openExternal(address);
}
