// Reads the attributes of a stock scene node animator from arbitrary bytes: the first
// byte picks the type (made by the default animator factory), the rest is the attribute
// XML, read without a video driver (so named textures stay null). The animator is
// loaded with no options and with flag 2, run on a node and a camera around its start
// and far from it, and saved again.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/xml/CAttributes.h"
#include "engine/xml/IXMLReader.h"

#include <cstdint>
#include <initializer_list>

using namespace ruv;
using namespace ruv::scene;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || size > (1u << 20))
		return 0;
	const u32 start = 1000;
	os::Timer::setTime(start);
	io::CFileSystem* fs = new (EMH_DEFAULT) io::CFileSystem();
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(nullptr, fs, nullptr);
	ISceneNode* node = smgr->addEmptySceneNode();
	ISceneNode* camera = smgr->addCameraSceneNode();

	io::IReadFile* file = new (EMH_DEFAULT)
		io::CMemoryReadFile(const_cast<uint8_t*>(data + 1), static_cast<long>(size - 1), "fuzz.xml", false);
	io::IXMLReader* reader = io::createIXMLReader(file);
	file->drop();
	io::CAttributes* in = new (EMH_DEFAULT) io::CAttributes(nullptr);
	if (reader)
	{
		while (reader->read() && reader->getNodeType() != io::EXNT_ELEMENT)
		{
		}
		in->read(reader, false);
		reader->drop();
	}

	ISceneNodeAnimatorFactory* factory = smgr->getDefaultSceneNodeAnimatorFactory();
	ISceneNodeAnimator* animator = factory->createSceneNodeAnimator((ESCENE_NODE_ANIMATOR_TYPE)(data[0] % 9), nullptr);
	if (animator)
	{
		io::SAttributeReadWriteOptions editor{2};
		for (io::SAttributeReadWriteOptions* options : {(io::SAttributeReadWriteOptions*)nullptr, &editor})
		{
			animator->deserializeAttributes(in, options);
			for (u32 t : {start - 1, start, start + 1, 0x80000000u, 0xFFFFFFFFu})
			{
				animator->animateNode(node, t);
				animator->animateNode(camera, t);
			}
			io::CAttributes* out = new (EMH_DEFAULT) io::CAttributes(nullptr);
			animator->serializeAttributes(out, options);
			out->drop();
		}
		animator->drop();
	}
	in->drop();
	smgr->drop();
	fs->drop();
	return 0;
}
