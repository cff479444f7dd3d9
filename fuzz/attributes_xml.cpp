// Reads an attribute set from arbitrary bytes through the wide engine reader,
// then asks every attribute for its value as every kind and writes the set out.
#include "engine/io/CMemoryReadFile.h"
#include "engine/xml/CAttributes.h"
#include "engine/xml/CXMLWriter.h"
#include "engine/xml/IXMLReader.h"

#include <cstdint>

using namespace ruv;
using namespace ruv::io;

namespace
{
volatile unsigned g_sink;

void exercise(IAttributes* a)
{
	unsigned sink = 0;
	const char* const literals[] = {"a", "b", nullptr};
	for (s32 i = 0; i < a->getAttributeCount(); ++i)
	{
		sink += a->getAttributeType(i);
		sink += static_cast<unsigned>(a->getAttributeAsInt(i));
		sink += a->getAttributeAsFloat(i) != 0.f;
		sink += a->getAttributeAsString(i).size();
		sink += a->getAttributeAsStringW(i).size();
		sink += a->getAttributeAsArray(i).size();
		sink += a->getAttributeAsBool(i);
		sink += static_cast<unsigned>(a->getAttributeAsEnumeration(i, literals));
		sink += a->getAttributeAsColor(i).color;
		sink += a->getAttributeAsColorf(i).a != 0.f;
		sink += a->getAttributeAsVector3d(i).X != 0.f;
		sink += static_cast<unsigned>(a->getAttributeAsPosition2d(i).X);
		sink += static_cast<unsigned>(a->getAttributeAsRect(i).bottomRight.Y);
		sink += a->getAttributeAsMatrix(i)[5] != 0.f;
		sink += a->getAttributeAsQuaternion(i).W != 0.f;
		sink += a->getAttributeAsBox3d(i).maxCorner.Z != 0.f;
		sink += a->getAttributeAsPlane3d(i).d != 0.f;
		sink += a->getAttributeAsTriangle3d(i).cornerC.Z != 0.f;
		sink += a->getAttributeAsLine2d(i).end.X != 0.f;
		sink += a->getAttributeAsLine3d(i).end.Z != 0.f;
		char buffer[16];
		a->getAttributeAsString(a->getAttributeName(i), buffer, sizeof(buffer));
		sink += static_cast<unsigned char>(buffer[0]);
	}
	g_sink = sink;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 22))
		return 0;
	IReadFile* file = new CMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.xml", false);
	IXMLReader* reader = createIXMLReader(file);
	file->drop();
	CAttributes* set = new CAttributes(nullptr);
	// the first element decides the form: read as the element the reader stands on
	while (reader->read() && reader->getNodeType() != EXNT_ELEMENT)
	{
	}
	if (!set->read(reader, true, reader->getNodeName()))
		set->read(reader, false);
	exercise(set);
	CXMLWriter* writer = new CXMLWriter(nullptr);
	set->write(writer, true);
	writer->drop();
	set->drop();
	reader->drop();
	return 0;
}
