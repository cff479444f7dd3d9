#ifndef RUV_IO_IXMLREADER_H_INCLUDED
#define RUV_IO_IXMLREADER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/xml/IRuvXMLReader.h"

namespace ruv
{
namespace io
{

class IReadFile;

//! The engine's readers: reference counted, over a read file.
typedef IRuvXMLReader<wchar_t, IReferenceCounted> IXMLReader;
typedef IRuvXMLReader<c8, IReferenceCounted> IXMLReaderUTF8;

//! A wide-character reader over the whole of file (which it does not keep); null for a null file.
IXMLReader* createIXMLReader(IReadFile* file);
//! An 8-bit reader over the whole of file; bytes stay bytes.
IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file);

} // namespace io
} // namespace ruv

#endif
