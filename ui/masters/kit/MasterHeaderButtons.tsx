/**
 * The buttons of a master's header: "+ Create …" on the list, "🗂️ View
 * List" on the form, and the directory's export and print when the master
 * has them.
 */
export function MasterHeaderButtons({
  view,
  createLabel,
  onCreate,
  onList,
  onExport,
  onPrint,
}: {
  view: 'list' | 'form';
  createLabel: string;
  onCreate(): void;
  /** Without it the form offers no way back to the list here. */
  onList?(): void;
  onExport?(): void;
  onPrint?(): void;
}) {
  return (
    <>
      {view === 'list' ? (
        <button className="btn btn-primary btn-small" type="button" onClick={onCreate}>
          {createLabel}
        </button>
      ) : (
        onList && (
          <button className="btn btn-secondary btn-small" type="button" onClick={onList}>
            🗂️ View List
          </button>
        )
      )}
      {onExport && (
        <button className="btn btn-secondary btn-small" type="button" onClick={onExport}>
          📊 Export Excel
        </button>
      )}
      {onPrint && (
        <button className="btn btn-secondary btn-small" type="button" onClick={onPrint}>
          🖨️ Print
        </button>
      )}
    </>
  );
}
