// What a screen behind a settings switch shows while the switch is off: the
// lock, the switch to turn on, and the way to Settings.

export function FeatureDisabled({ feature, use, onSettings }: { feature: string; use: string; onSettings(): void }) {
  return (
    <div className="empty-state locked-feature">
      <p className="locked-icon">🔒</p>
      <h2>Feature Disabled</h2>
      <p>{`Enable "${feature}" from Settings to use this ${use}.`}</p>
      <button className="btn btn-primary" type="button" onClick={onSettings}>
        Go to Settings
      </button>
    </div>
  );
}
