#ifndef ONLINE_PORT_QUILLON_ALPHABET_H_INCLUDED
#define ONLINE_PORT_QUILLON_ALPHABET_H_INCLUDED

// The 64 symbols of the request encoding, in value order. The service decodes
// with the same table. None of them needs escaping in a URL query or a form body.
#define QL_BLOB_ALPHABET "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_"

#endif
