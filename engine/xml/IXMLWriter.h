#ifndef RUV_IO_IXMLWRITER_H_INCLUDED
#define RUV_IO_IXMLWRITER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"

namespace ruv
{
namespace io
{

//! Writes XML text piece by piece into a write file, as UTF-32 little-endian.
/** It keeps no tree and checks no nesting; it indents with tabs and escapes
attribute values, texts and comments. */
class IXMLWriter : public virtual IReferenceCounted
{
public:
	virtual ~IXMLWriter() {}

	//! The byte-order mark, the XML declaration and a line break.
	virtual void writeXMLHeader() = 0;

	//! A start tag (or an empty element) with up to five attributes; pairs with a null name or value are left out.
	virtual void writeElement(const wchar_t* name, bool empty = false,
		const wchar_t* attr1Name = nullptr, const wchar_t* attr1Value = nullptr,
		const wchar_t* attr2Name = nullptr, const wchar_t* attr2Value = nullptr,
		const wchar_t* attr3Name = nullptr, const wchar_t* attr3Value = nullptr,
		const wchar_t* attr4Name = nullptr, const wchar_t* attr4Value = nullptr,
		const wchar_t* attr5Name = nullptr, const wchar_t* attr5Value = nullptr) = 0;

	//! A start tag (or an empty element) with pairs from two arrays, as far as both reach.
	virtual void writeElement(const wchar_t* name, bool empty,
		core::array<core::stringw>& names, core::array<core::stringw>& values) = 0;

	virtual void writeComment(const wchar_t* comment) = 0;
	virtual void writeClosingTag(const wchar_t* name) = 0;
	virtual void writeText(const wchar_t* text) = 0;
	virtual void writeLineBreak() = 0;

	//! True once any write to the file has failed or come up short; stays true.
	virtual bool hasError() const = 0;
};

} // namespace io
} // namespace ruv

#endif
