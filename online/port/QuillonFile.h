#ifndef ONLINE_PORT_QUILLON_FILE_H_INCLUDED
#define ONLINE_PORT_QUILLON_FILE_H_INCLUDED

// The porting layer's file table: 8 stdio streams per build, reached by handles
// 1 to 8 (0 is no file). Paths go to stdio unchanged, so relative ones resolve
// against the working directory.

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

constexpr int kQlFileSlots = 8;

//! The lowest free slot's handle, or 0 when none is free or the open fails.
int QL_API_FILE_OPEN(const char* path, const char* mode);
//! Whole items read; 0 for a handle that is not open.
int QL_API_FILE_READ(void* buffer, int itemSize, int itemCount, int handle);
//! Whole items written; 0 for a handle that is not open.
int QL_API_FILE_WRITE(const void* buffer, int itemSize, int itemCount, int handle);
//! The length in bytes; the file is left at its start. 0 for a handle that is not open.
int QL_API_FILE_GET_LENGTH(int handle);
//! The close result; -1 for a handle that is not open.
int QL_API_FILE_CLOSE(int handle);

QUILLON_NAMESPACE_END

#endif
