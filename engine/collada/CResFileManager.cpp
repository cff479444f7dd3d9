#include "engine/collada/CResFileManager.h"

#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFile.h"
#include "engine/collada/CResImageCheck.h"
#include "engine/core/ruvArray.h"
#include "engine/core/ruvMemory.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/os/os.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include <cstring>
#include <initializer_list>

namespace ruv
{
namespace collada
{

CResFileManager* CResFileManager::s_Inst = nullptr;

namespace
{

const c8* const EXPECTED_VERSION = "0,0,0,324";

// Restores the cache's automatic unloading when a request returns.
class AutoUnloadOff
{
public:
	explicit AutoUnloadOff(CResFileManager* cache) : Cache(cache), Old(cache->getAutoUnload())
	{
		Cache->setAutoUnload(false);
	}
	~AutoUnloadOff() { Cache->setAutoUnload(Old); }

private:
	CResFileManager* Cache;
	bool Old;
};

struct SWrite
{
	u32* Field;
	Ref Data;
	u32 Size;
};

// Points an index field at element index of a library (or 0 for NONE).
void toElement(u32& field, Ref data, u32 size)
{
	field = field == 0xFFFFFFFFu ? 0 : data + field * size;
}

// Every word the post-load step writes, each once: with a library to point into
// (an index conversion) or, with Size 0, a slot that receives a side-table index.
// A word named twice (records that overlap) would be converted twice.
bool planWrites(const CResImage& img, bool convert, core::array<SWrite>& out)
{
	const SCollada* root = img.root();
	if (!root)
		return false;
	// One bit per word of the image, marked as the words are named: the first word
	// named again ends the plan. Records sharing one list (animations one sampler
	// list, effects one sampler list) would otherwise list its words once per record.
	core::array<u32> seen;
	seen.set_used(img.size() / 128 + 1);
	std::memset(seen.pointer(), 0, seen.size() * sizeof(u32));
	bool unique = true;
	auto add = [&](u32* field, Ref data, u32 size) {
		const u32 at = img.offsetOf(field) / 4, bit = 1u << (at % 32);
		u32& marks = seen[at / 32];
		if (marks & bit)
			unique = false;
		marks |= bit;
		if (unique)
			out.push_back(SWrite{field, data, size});
	};
	for (u32 i = 0; unique && i < root->Animations.Count; ++i)
	{
		SAnimation* a = img.at<SAnimation>(root->Animations, i);
		if (!a)
			return false;
		add(&a->TrackHandler, 0, 0);
		SSampler* samplers = img.array<SSampler>(a->Samplers, a->SamplerCount);
		for (u32 k = 0; unique && convert && samplers && k < a->SamplerCount; ++k)
			for (u32* f : {&samplers[k].Input, &samplers[k].Output, &samplers[k].InTangent, &samplers[k].OutTangent})
				add(f, a->Sources, sizeof(SSource));
	}
	for (u32 i = 0; unique && i < root->Images.Count; ++i)
	{
		SImage* image = img.at<SImage>(root->Images, i);
		if (!image)
			return false;
		if (!image->Sequence)
		{
			add(&image->Texture, 0, 0);
			continue;
		}
		SImageSequence* seq = img.ref<SImageSequence>(image->Texture);
		if (!seq)
			return false;
		SAnimation& a = seq->Animation;
		SSampler* first = img.array<SSampler>(a.Samplers, a.SamplerCount);
		if (convert && first)
		{
			add(&first->Input, a.Sources, sizeof(SSource));
			add(&first->Output, a.Sources, sizeof(SSource));
		}
		const u32 frames = CResImageCheck::frameCount(img, a);
		SSource* sources = img.array<SSource>(a.Sources, a.SourceCount);
		u32* textures = frames ? img.array<u32>(sources[1].Values, frames) : nullptr;
		for (u32 k = 0; unique && textures && k < frames; ++k)
			add(&textures[k], 0, 0);
	}
	for (u32 i = 0; unique && convert && i < root->Materials.Count; ++i)
	{
		SMaterial* m = img.at<SMaterial>(root->Materials, i);
		if (!m)
			return false;
		add(&m->Effect, root->Effects.Data, sizeof(SEffect));
		add(&m->Image1, root->Images.Data, sizeof(SImage));
		add(&m->Image2, root->Images.Data, sizeof(SImage));
	}
	for (u32 i = 0; unique && convert && i < root->Effects.Count; ++i)
	{
		SEffect* e = img.at<SEffect>(root->Effects, i);
		if (!e)
			return false;
		u32* samplers = img.array<u32>(e->Samplers, e->SamplerCount);
		for (u32 k = 0; unique && samplers && k < e->SamplerCount; ++k)
			add(&samplers[k], e->Images, 4);
		u32* images = img.array<u32>(e->Images, e->ImageCount);
		for (u32 k = 0; unique && images && k < e->ImageCount; ++k)
			add(&images[k], root->Images.Data, sizeof(SImage));
		// not the emission: its entries are not converted
		for (SColorOrTexture* p : {&e->Ambient, &e->Diffuse, &e->Specular, &e->Transparent, &e->Param44})
		{
			const u32* count = p->isTexture() ? img.ref<u32>(p->Value) : nullptr;
			STextureEntry* entries = count ? img.array<STextureEntry>(p->Value + 4, *count) : nullptr;
			for (u32 k = 0; unique && entries && k < *count; ++k)
				add(&entries[k].Sampler, e->Samplers, 4);
		}
	}
	for (u32 i = 0; unique && convert && i < root->Controllers.Count; ++i)
	{
		SController* c = img.at<SController>(root->Controllers, i);
		if (!c)
			return false;
		SMorph* m = c->ControllerType == SController::MORPH ? img.ref<SMorph>(c->Data) : nullptr;
		u32* targets = m ? img.array<u32>(m->Targets, m->TargetCount) : nullptr;
		for (u32 k = 0; unique && targets && k < m->TargetCount; ++k)
			add(&targets[k], root->Geometries.Data, sizeof(SGeometry));
	}
	return unique;
}

} // namespace

CResFileManager::CResFileManager(VezirariDevice* device)
	: Device(device), FileSystem(nullptr), VideoDriver(nullptr), AutoUnload(true)
{
	s_Inst = this;
}

CResFileManager::~CResFileManager()
{
	core::array<CResFile*> files;
	for (auto it = Files.getIterator(); !it.atEnd(); ++it)
		files.push_back(it->getValue());
	Files.clear();
	for (u32 i = 0; i < files.size(); ++i)
		files[i]->drop();
	// handles that outlive the cache only drop their file
	if (s_Inst == this)
		s_Inst = nullptr;
}

void CResFileManager::setServices(io::IFileSystem* fileSystem, video::IVideoDriver* driver)
{
	FileSystem = fileSystem;
	VideoDriver = driver;
}

CResFile* CResFileManager::find(const core::stringc& key) const
{
	auto* node = Files.find(key);
	return node ? node->getValue() : nullptr;
}

CResFile* CResFileManager::get(const c8* name, bool load)
{
	if (!name || !FileSystem)
		return nullptr;
	AutoUnloadOff off(this);
	const core::stringc key = FileSystem->getAbsolutePath(name);
	if (CResFile* file = find(key))
		return file;
	if (!load)
		return nullptr;
	io::IReadFile* opened = FileSystem->createAndOpenFile(name);
	if (!opened)
	{
		os::Printer::print("- Error - File not found   -");
		os::Printer::print(name);
		os::Printer::print("----------------------------");
		return nullptr;
	}
	CResFile* file = insert(key, opened, false, nullptr);
	opened->drop();
	return file;
}

CResFile* CResFileManager::get(CResFile* base, const c8* name, bool load)
{
	if (!base || !FileSystem)
		return get(name, load);
	const core::stringc old = FileSystem->getWorkingDirectory();
	const core::stringc folder = FileSystem->getFileDir(base->getPath());
	if (FileSystem->changeWorkingDirectoryTo(folder.c_str()))
	{
		CResFile* file = get(name, load);
		FileSystem->changeWorkingDirectoryTo(old.c_str());
		return file;
	}
	// a file system that keeps its working directory: the name is joined to the folder
	if (!name || name[0] == '/')
		return get(name, load);
	core::stringc joined = folder;
	joined += "/";
	joined += name;
	return get(joined.c_str(), load);
}

CResFile* CResFileManager::get(io::IReadFile* file, bool load, bool keepInMemory)
{
	if (!file || !FileSystem)
		return nullptr;
	AutoUnloadOff off(this);
	const core::stringc key = FileSystem->getAbsolutePath(file->getFileName());
	if (CResFile* cached = find(key))
		return cached;
	if (!load)
		return nullptr;
	return insert(key, file, keepInMemory, file);
}

CResFile* CResFileManager::insert(const core::stringc& key, io::IReadFile* file, bool keepInMemory,
	io::IReadFile* source)
{
	CResFile* loaded = new (EMH_DEFAULT) CResFile(key.c_str(), file, keepInMemory);
	if (!loaded)
		return nullptr;
	Files.insert(key, loaded);
	// a refused file is never found by a later request
	if (postLoadProcess(loaded, source) != 0)
	{
		unloadKey(key, false);
		return nullptr;
	}
	return loaded;
}

CResFile* CResFileManager::load(const c8* name, bool async, LoadCallback)
{
	return async ? nullptr : get(name, true);
}

CResFile* CResFileManager::load(io::IReadFile* file, bool async, LoadCallback, bool keepInMemory)
{
	return async ? nullptr : get(file, true, keepInMemory);
}

s32 CResFileManager::unloadKey(const core::stringc& key, bool force)
{
	auto* node = Files.find(key);
	if (!node)
		return 3;
	CResFile* file = node->getValue();
	if (file->getReferenceCount() >= 2 && !force)
		return 2;
	const bool held = file->getReferenceCount() >= 2;
	Files.remove(node);
	file->drop();
	return held ? 1 : 0;
}

s32 CResFileManager::unload(const c8* name, bool force)
{
	if (!name || !FileSystem)
		return 3;
	return unloadKey(FileSystem->getAbsolutePath(name), force);
}

s32 CResFileManager::unload(const SCollada* root, bool force)
{
	for (auto it = Files.getIterator(); !it.atEnd(); ++it)
		if (root && it->getValue()->root() == root)
			return unloadKey(it->getKey(), force);
	return 3;
}

s32 CResFileManager::unloadAll()
{
	// removing rebalances the tree: take the keys first
	core::array<core::stringc> keys;
	for (auto it = Files.getIterator(); !it.atEnd(); ++it)
		keys.push_back(it->getKey());
	s32 unloaded = 0;
	for (u32 i = 0; i < keys.size(); ++i)
		if (unloadKey(keys[i], false) == 0)
			++unloaded;
	return unloaded;
}

s32 CResFileManager::postLoadProcess(CResFile* file, io::IReadFile* source)
{
	// a file whose container did not load is refused like a version failure
	if (!file || !file->isValid())
		return -1;
	const CResImage& img = file->image();
	SCollada* root = img.root();
	if (!root)
		return -1;
	file->grab();
	struct Release
	{
		CResFile* F;
		~Release() { F->drop(); }
	} release{file};

	if (root->PostProcessed)
	{
		// only an in-memory image this cache processed comes back with its
		// indices already converted
		if (!file->isInPlace() || !Processed.find(img.base()) || !CResImageCheck::check(img, true))
			return -1;
		updateExternalResources(file, source);
		return 0;
	}
	if (!CResImageCheck::check(img, false))
		return -1;

	const c8* version = img.text(root->Version);
	if (std::strcmp(version, EXPECTED_VERSION) != 0)
	{
		os::Printer::log("- Error - Collada binary version check failed -----", ELL_WARNING);
		os::Printer::log("- Expected versions : 0,0,0,324", ELL_WARNING);
		os::Printer::log(file->getPath().c_str(), ELL_WARNING);
		os::Printer::log(version, ELL_WARNING);
		const bool refuse = CColladaDatabase::VersionCheckBehavior == 1;
		const ELOG_LEVEL level = refuse ? ELL_ERROR : ELL_WARNING;
		os::Printer::log(refuse ? "- The file won't be loaded\t\t\t\t\t\t\t -" : "- The file will be loaded\t\t\t\t\t\t\t -",
			level);
		os::Printer::log("- see CColladaDatabase::setVersionCheckBehavior(...) -", level);
		os::Printer::log("------------------------------------------------------", level);
		if (refuse)
			return -1;
	}

	core::array<SWrite> writes;
	if (!planWrites(img, true, writes))
		return -1;
	for (u32 i = 0; i < writes.size(); ++i)
		if (writes[i].Size)
			toElement(*writes[i].Field, writes[i].Data, writes[i].Size);
	resolveImages(file, source);
	root->PostProcessed = 1;
	if (file->isInPlace())
		Processed.insert(img.base(), true);
	return 0;
}

void CResFileManager::updateExternalResources(CResFile* file, io::IReadFile* source)
{
	core::array<SWrite> writes;
	if (file && file->root() && planWrites(file->image(), false, writes))
		resolveImages(file, source);
}

void CResFileManager::resolveImages(CResFile* file, io::IReadFile* source)
{
	const CResImage& img = file->image();
	SCollada* root = img.root();
	// the handlers are the file's own side-table entries, so a file that comes
	// again stores them anew
	for (u32 i = 0; i < root->Animations.Count; ++i)
	{
		SAnimation& a = *img.at<SAnimation>(root->Animations, i);
		a.TrackHandler = file->addHandler(CColladaDatabase::getAnimationTrackEx(img.ref<SChannel>(a.Channel)));
	}
	const core::stringc folder = FileSystem ? FileSystem->getFileDir(file->getPath()) : core::stringc();
	auto resolve = [&](const c8* name) -> u32 {
		if (!name || !VideoDriver)
			return 0;
		// misses are expected here: keep them out of the log
		const ELOG_LEVEL oldLevel = os::Printer::getLogLevel();
		os::Printer::setLogLevel(ELL_ERROR);
		core::stringc path = folder;
		path += "/";
		path += name;
		video::ITexture* texture = VideoDriver->getTexture(path);
		if (!texture)
			texture = VideoDriver->getTexture(name);
		os::Printer::setLogLevel(oldLevel);
		if (!texture && source)
		{
			long size = 0;
			void* memory = source->getExternalBuffer(name, &size);
			if (memory && size > 0)
			{
				io::IReadFile* wrapped = io::createMemoryReadFile(memory, size, path.c_str(), false);
				if (wrapped)
				{
					texture = VideoDriver->getTexture(wrapped);
					wrapped->drop();
				}
			}
		}
		return file->addTexture(texture);
	};
	for (u32 i = 0; i < root->Images.Count; ++i)
	{
		SImage& image = *img.at<SImage>(root->Images, i);
		if (!image.Sequence)
		{
			image.Texture = resolve(img.text(image.FileName));
			continue;
		}
		SImageSequence* seq = img.ref<SImageSequence>(image.Texture);
		if (!seq)
			continue;
		SAnimation& a = seq->Animation;
		const u32 frames = CResImageCheck::frameCount(img, a);
		if (!frames)
			continue;
		SSource* sources = img.array<SSource>(a.Sources, a.SourceCount);
		u32* textures = img.array<u32>(sources[1].Values, sources[1].Count);
		const u32* names = img.array<u32>(sources[2].Values, sources[2].Count);
		for (u32 k = 0; textures && names && k < frames; ++k)
			textures[k] = resolve(img.text(names[k]));
	}
}

} // namespace collada
} // namespace ruv
