import { useState } from 'react';
import { chosenCategories, isCategoryChecked, NOT_APPLICABLE, toggleCategory } from './itemRecord';

/**
 * The item's categories as tags; a click opens the list of every known
 * category with a check box, and moving the pointer away closes it.
 */
export function CategoryPicker({
  value,
  categories,
  onChange,
}: {
  value: string;
  categories: readonly string[];
  onChange(value: string): void;
}) {
  const [open, setOpen] = useState(false);
  const chosen = chosenCategories(value);
  return (
    <div className="category-picker" onMouseLeave={() => setOpen(false)}>
      <button
        className="input category-field"
        type="button"
        aria-label="Category"
        aria-expanded={open}
        onClick={() => setOpen((shown) => !shown)}
      >
        {chosen.length === 0 ? (
          <span className="tag tag-muted">{NOT_APPLICABLE}</span>
        ) : (
          chosen.map((name) => (
            <span className="tag" key={name}>
              {name}
            </span>
          ))
        )}
      </button>
      {open && (
        <div className="category-menu" role="group" aria-label="Categories">
          {categories.map((category) => (
            <label className="category-option" key={category}>
              <input
                type="checkbox"
                checked={isCategoryChecked(value, category)}
                onChange={() => onChange(toggleCategory(value, category))}
              />
              {category}
            </label>
          ))}
        </div>
      )}
    </div>
  );
}
