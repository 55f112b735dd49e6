import { describe, expect, it } from 'vitest';
import {
  accessLevel,
  formFromListed,
  formOpens,
  GRANTABLE_SCREENS,
  missingForSave,
  newUserForm,
  parsePermissions,
  toggleScreen,
  type UserForm,
} from './userRecord';

const staff = (screens: string[]): UserForm => ({
  ...newUserForm(),
  role: 'Staff',
  permissions: { canAdd: true, canEdit: false, canDelete: false, screens },
});

describe('the permission matrix: role × grant', () => {
  const cases: [string, UserForm, string, boolean][] = [
    ['Admin opens a screen never granted', { ...staff([]), role: 'Admin' }, 'StockSummary', true],
    ['Admin opens Sales', { ...staff([]), role: 'Admin' }, 'Sales', true],
    ['Staff with Sales opens Sales', staff(['Sales', 'DaybookReport']), 'Sales', true],
    ['Staff with Sales and Day Book opens the Day Book', staff(['Sales', 'DaybookReport']), 'DaybookReport', true],
    ['Staff with Sales and Day Book may not open Purchase', staff(['Sales', 'DaybookReport']), 'Purchase', false],
    ['Staff without grants opens nothing', staff([]), 'Sales', false],
  ];
  it.each(cases)('%s', (_name, form, screen, opens) => {
    expect(formOpens(form, screen)).toBe(opens);
  });

  it('every grantable screen toggles on and off', () => {
    for (const { screen } of GRANTABLE_SCREENS) {
      const on = toggleScreen(staff([]).permissions, screen, true);
      expect(formOpens({ ...staff([]), permissions: on }, screen)).toBe(true);
      expect(toggleScreen(on, screen, false).screens).toEqual([]);
    }
  });
});

describe('listed users', () => {
  it.each([
    ['Admin is all access', 'Admin', { screens: [] }, 'All Access'],
    ['staff counts screens', 'Staff', { screens: ['Sales', 'Registers'] }, '2 Screens'],
    ['permissions as JSON text', 'Staff', '{"screens":["Sales"]}', '1 Screens'],
    ['unreadable text is no screens', 'Staff', '{not json', '0 Screens'],
    ['missing is no screens', 'Staff', undefined, '0 Screens'],
  ])('%s', (_name, role, permissions, level) => {
    expect(accessLevel(role, permissions)).toBe(level);
  });

  it('an unreadable permissions text starts the form with no rights', () => {
    expect(formFromListed({ user_id: 4, username: 'ravi', password: '', role: 'Staff', permissions: '{oops' }).permissions).toEqual(
      { canAdd: false, canEdit: false, canDelete: false, screens: [] },
    );
    expect(parsePermissions({ canAdd: 'yes', screens: ['Sales', 7] })).toEqual({
      canAdd: false,
      canEdit: false,
      canDelete: false,
      screens: ['Sales'],
    });
  });

  it('a new user needs a password; an existing one keeps its own when the field is empty', () => {
    expect(missingForSave({ ...newUserForm(), username: 'neha' })).toBe('Username and Password are required!');
    expect(missingForSave({ ...newUserForm(), username: 'neha', user_id: 5 })).toBeNull();
    expect(missingForSave({ ...newUserForm(), username: ' ', password: 'x' })).toBe('Username and Password are required!');
  });
});
