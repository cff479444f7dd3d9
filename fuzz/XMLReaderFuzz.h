// Shared by the XML reader fuzz targets: feeds arbitrary bytes to a reader
// of one code-unit width and pulls every node and attribute, with all getters.
#ifndef KV_FUZZ_XMLREADERFUZZ_H_INCLUDED
#define KV_FUZZ_XMLREADERFUZZ_H_INCLUDED

#include "engine/xml/IRuvXMLReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kvfuzz
{
class XMLSource : public ruv::io::IFileReadCallBack
{
public:
	XMLSource(const uint8_t* d, size_t n) : Data(d), Size(n) {}
	int read(void* buffer, int size) override
	{
		const size_t n = static_cast<size_t>(size) < Size ? static_cast<size_t>(size) : Size;
		if (n)
			std::memcpy(buffer, Data, n);
		return static_cast<int>(n);
	}
	int getSize() const override { return static_cast<int>(Size); }

private:
	const uint8_t* Data;
	size_t Size;
};

inline volatile unsigned g_xmlSink;

//! create(source) makes the reader of code unit C.
template <class C, class Create>
int fuzzXMLReader(const uint8_t* data, size_t size, Create create)
{
	if (size > (1u << 24))
		return 0;
	XMLSource src(data, size);
	auto* r = create(&src);
	if (!r)
		return 0;
	unsigned sink = 0;
	for (int nodes = 0; r->read() && nodes < 1000000; ++nodes)
	{
		sink += r->getNodeType();
		const C* name = r->getNodeName();
		for (const C* p = name; *p; ++p)
			sink += static_cast<unsigned>(*p);
		const int n = r->getAttributeCount();
		for (int i = -1; i <= n; ++i)
		{
			const C* an = r->getAttributeName(i);
			const C* av = r->getAttributeValue(i);
			if (an)
			{
				sink += r->getAttributeValueAsInt(an);
				sink += static_cast<unsigned>(r->getAttributeValueAsFloat(an) != 0.f);
				sink += static_cast<unsigned>(r->getAttributeValueSafe(an)[0]);
			}
			if (av)
				for (const C* p = av; *p; ++p)
					sink += static_cast<unsigned>(*p);
			sink += r->getAttributeValueAsInt(i);
		}
		sink += r->isEmptyElement();
	}
	delete r;
	g_xmlSink = sink;
	return 0;
}
} // namespace kvfuzz

#endif
