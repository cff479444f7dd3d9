#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/xml/IAttributes.h"
#include "engine/xml/IXMLReader.h"
#include "engine/xml/IXMLWriter.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace ruv;
using namespace ruv::io;

namespace
{
class XMLFactories : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir = kvtest::makeTempDir();
		ASSERT_FALSE(Dir.empty());
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		fs = createFileSystem();
	}
	void TearDown() override
	{
		fs->drop();
		EXPECT_EQ(chdir("/"), 0);
		kvtest::removeTree(Dir);
	}
	static std::string fileBytes(const char* name)
	{
		std::ifstream in(name, std::ios::binary);
		std::stringstream ss;
		ss << in.rdbuf();
		return ss.str();
	}

	std::string Dir;
	IFileSystem* fs = nullptr;
};
} // namespace

TEST_F(XMLFactories, ReadersOpenPlainFilesAndArchiveEntries)
{
	kvtest::writeFileBytes("plain.xml", "<a v=\"\xe9\"/>");
	kvtest::writeFileBytes("pack.zip", kvtest::ZipWriter().stored("inside.xml", "<b/>").build());
	ASSERT_TRUE(fs->addZipFileArchive("pack.zip"));

	IXMLReader* wide = fs->createXMLReader("plain.xml");
	ASSERT_NE(nullptr, wide);
	EXPECT_EQ(EXTF_UTF32_LE, wide->getParserFormat());
	ASSERT_TRUE(wide->read());
	EXPECT_EQ(static_cast<wchar_t>(-23), wide->getAttributeValue(L"v")[0]);
	wide->drop();

	IXMLReaderUTF8* narrow = fs->createXMLReaderUTF8("inside.xml");
	ASSERT_NE(nullptr, narrow);
	ASSERT_TRUE(narrow->read());
	EXPECT_STREQ("b", narrow->getNodeName());
	narrow->drop();

	EXPECT_EQ(nullptr, fs->createXMLReader("missing.xml"));
	EXPECT_EQ(nullptr, fs->createXMLReaderUTF8("missing.xml"));
	EXPECT_EQ(nullptr, fs->createXMLReader(static_cast<IReadFile*>(nullptr)));
	EXPECT_EQ(nullptr, fs->createXMLReaderUTF8(static_cast<IReadFile*>(nullptr)));

	// the reader takes the whole file in and keeps no reference on it
	IReadFile* file = fs->createAndOpenFile("plain.xml");
	ASSERT_NE(nullptr, file);
	IXMLReader* r = fs->createXMLReader(file);
	EXPECT_EQ(1, file->getReferenceCount());
	file->drop();
	ASSERT_TRUE(r->read());
	r->drop();
}

TEST_F(XMLFactories, EmptyFileGivesAReaderThatReadsNothing)
{
	kvtest::writeFileBytes("empty.xml", "");
	IXMLReader* r = fs->createXMLReader("empty.xml");
	ASSERT_NE(nullptr, r);
	EXPECT_FALSE(r->read());
	r->drop();
}

TEST_F(XMLFactories, WriterEmptiesTheFileAndAttributesRoundTrip)
{
	kvtest::writeFileBytes("out.xml", std::string(1000, 'x'));
	IXMLWriter* w = fs->createXMLWriter("out.xml");
	ASSERT_NE(nullptr, w);
	IAttributes* a = fs->createEmptyAttributes();
	ASSERT_NE(nullptr, a);
	a->addVector3d("Position", core::vector3df(1, 2, 3));
	EXPECT_TRUE(a->write(w, true));
	w->drop();
	a->drop();
	EXPECT_EQ(std::string("\xff\xfe\x00\x00", 4), fileBytes("out.xml").substr(0, 4));

	IXMLReader* r = fs->createXMLReader("out.xml");
	ASSERT_NE(nullptr, r);
	IAttributes* back = fs->createEmptyAttributes(nullptr);
	while (r->read() && r->getNodeType() != EXNT_ELEMENT)
	{
	}
	EXPECT_TRUE(back->read(r, true));
	EXPECT_EQ(core::vector3df(1, 2, 3), back->getAttributeAsVector3d("Position"));
	back->drop();
	r->drop();

	EXPECT_EQ(nullptr, fs->createXMLWriter("no/such/folder/out.xml"));
	IXMLWriter* nullWriter = fs->createXMLWriter(static_cast<IWriteFile*>(nullptr));
	ASSERT_NE(nullptr, nullWriter);
	nullWriter->writeElement(L"ignored");
	EXPECT_FALSE(nullWriter->hasError());
	nullWriter->drop();
}

namespace
{
// A file system that keeps its files under "store/", as a derived one keeps them
// in its own place: only its overrides can reach them.
class CStoreFileSystem : public CFileSystem
{
public:
	IReadFile* createAndOpenFile(const c8* filename) override
	{
		Opened.push_back(filename);
		return CFileSystem::createAndOpenFile(("store/" + std::string(filename)).c_str());
	}
	IWriteFile* createAndWriteFile(const c8* filename, bool append) override
	{
		Written.push_back(filename);
		return CFileSystem::createAndWriteFile(("store/" + std::string(filename)).c_str(), append);
	}
	bool existFile(const c8* filename) const override
	{
		Asked.push_back(filename);
		return CFileSystem::existFile(("store/" + std::string(filename)).c_str());
	}

	std::vector<std::string> Opened, Written;
	mutable std::vector<std::string> Asked;
};
} // namespace

TEST_F(XMLFactories, ADerivedFileSystemsOverridesServeTheBaseOperations)
{
	ASSERT_EQ(0, mkdir("store", 0755));
	kvtest::writeFileBytes("store/a.zip", kvtest::ZipWriter().stored("z.xml", "<z/>").build());
	kvtest::writeFileBytes("store/b.pak", kvtest::PakWriter().add("p.xml", "<p/>").build());
	kvtest::writeFileBytes("store/plain.xml", "<plain/>");
	CStoreFileSystem* store = new CStoreFileSystem();
	IFileSystem* base = store;

	EXPECT_TRUE(base->addZipFileArchive("a.zip"));
	EXPECT_TRUE(base->addPakFileArchive("b.pak"));
	// entries of archives mounted through the override are found by the base's search
	for (const char* entry : {"z.xml", "p.xml"})
	{
		IReadFile* f = store->CFileSystem::createAndOpenFile(entry);
		ASSERT_NE(nullptr, f) << entry;
		f->drop();
	}

	EXPECT_TRUE(base->existFile(core::stringc("plain.xml")));
	EXPECT_FALSE(base->existFile(core::stringc("missing.xml")));

	IXMLReader* wide = base->createXMLReader("plain.xml");
	ASSERT_NE(nullptr, wide);
	ASSERT_TRUE(wide->read());
	EXPECT_STREQ(L"plain", wide->getNodeName());
	wide->drop();
	IXMLReaderUTF8* narrow = base->createXMLReaderUTF8("plain.xml");
	ASSERT_NE(nullptr, narrow);
	ASSERT_TRUE(narrow->read());
	EXPECT_STREQ("plain", narrow->getNodeName());
	narrow->drop();

	IXMLWriter* w = base->createXMLWriter("out.xml");
	ASSERT_NE(nullptr, w);
	w->writeElement(L"o", true);
	w->drop();
	EXPECT_FALSE(fileBytes("store/out.xml").empty());
	EXPECT_TRUE(fileBytes("out.xml").empty());

	EXPECT_EQ((std::vector<std::string>{"a.zip", "b.pak", "plain.xml", "plain.xml"}), store->Opened);
	EXPECT_EQ((std::vector<std::string>{"out.xml"}), store->Written);
	EXPECT_EQ((std::vector<std::string>{"plain.xml", "missing.xml"}), store->Asked);
	store->drop();
}
