/** The product name as it appears on the first screens, with its coloured dot. */
export function Brand() {
  return (
    <h1 className="brand">
      Tavrello<span className="brand-dot">.</span>
    </h1>
  );
}

export function Logo({ className = 'card-logo' }: { className?: string }) {
  // The SVG drawing, not the 1024-pixel PNG: sharp at any size and a fraction of the bytes.
  // Named under the build's base folder, which the shell and the server both answer.
  return <img className={className} src={`${import.meta.env.BASE_URL}favicon.svg`} alt="" width={64} height={64} />;
}
