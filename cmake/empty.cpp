// A body with no units yet links this.
