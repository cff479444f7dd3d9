#ifndef ONLINE_WEB_QUILLON_RECORD_H_INCLUDED
#define ONLINE_WEB_QUILLON_RECORD_H_INCLUDED

// Helpers of the components' reply readers: the values a component keeps from a
// reply are cut to the capacity the service gives them, and list lengths read
// from a reply are bounded before they size anything.

#include "online/port/QuillonBuild.h"

#include <memory>

QUILLON_NAMESPACE_BEGIN

typedef std::unique_ptr<char[]> QlOwnedText;

//! An owned copy of text cut to capacity bytes with the terminator (by whole
//! UTF-8 characters, as every cut here); null for null.
QlOwnedText QlKeep(const char* text, int capacity);
//! An owned copy of the whole text; null for null.
QlOwnedText QlKeepWhole(const char* text);
//! Copies text into out, cut to size bytes with the terminator.
void QlCopyInto(char* out, int size, const char* text);
//! The custom avatar rule: an id that begins with 's' gets "-" and its update
//! time appended (cut at size bytes with the terminator), then every ':' in it
//! becomes '@'. Other ids stay as they are.
void QlAdjustAvatarId(char* id, int size, const char* updateTime);
//! The number of separated fields of text (the separators plus one).
long long QlCountFields(const char* text, char separator);
//! A list length read from a reply: negative reads as 0, and above
//! kQlMaxListCount it is cut there, with one log line naming what.
int QlBoundListCount(long long count, const char* what);

QUILLON_NAMESPACE_END

#endif
