// The one source of the libraries that only compile the precompiled headers.
