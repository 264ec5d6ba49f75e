// Nothing: a shared object that loads and offers no function at all.
