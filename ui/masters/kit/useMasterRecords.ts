import { useCallback, useEffect, useRef, useState } from 'react';
import { listOf, type Answer } from '../shared/masterCalls';

/** False once the screen has gone, so a late answer changes nothing. */
export function useMounted() {
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  return mounted;
}

/**
 * A master's records from its list call: loaded on opening (and again when
 * `reloadKey` changes, such as the active company), and on `refresh` after a
 * save. `loading` is the first load only: a refresh keeps the rows shown
 * until the new ones arrive. An answer that is not a list leaves the records
 * as they were; a call that fails is logged as `what` could not be loaded.
 */
export function useMasterRecords<T>(load: () => Promise<Answer>, what: string, reloadKey?: unknown) {
  const [records, setRecords] = useState<T[]>([]);
  const [loading, setLoading] = useState(true);
  const mounted = useMounted();
  const latestLoad = useRef(load);
  latestLoad.current = load;

  const refresh = useCallback(async () => {
    try {
      const loaded = listOf<T>(await latestLoad.current());
      if (loaded && mounted.current) setRecords(loaded);
    } catch (error) {
      console.warn(`${what} could not be loaded`, error);
    } finally {
      if (mounted.current) setLoading(false);
    }
  }, [mounted, what]);

  useEffect(() => {
    void refresh();
  }, [refresh, reloadKey]);

  return { records, loading, refresh };
}

/** The list or the form of one record, new or being altered; `formKey` renews the form's own state. */
export function useMasterView<R, F>(blank: () => F, open: (record: R) => F) {
  const [view, setView] = useState<'list' | 'form'>('list');
  const [form, setForm] = useState<F>(blank);
  const [altering, setAltering] = useState(false);
  const [formKey, setFormKey] = useState(0);
  const openForm = (record: R | null) => {
    setForm(record === null ? blank() : open(record));
    setAltering(record !== null);
    setFormKey((key) => key + 1);
    setView('form');
  };
  return { view, form, setForm, altering, formKey, openForm, showList: () => setView('list') };
}
