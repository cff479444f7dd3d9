// Scene files: the node tree written to and read from "ruv_scene" XML documents.
#include "engine/scene/CSceneManager.h"

#include "engine/core/EngineLimits.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/scene/ISceneNodeFactory.h"
#include "engine/scene/ISceneUserDataSerializer.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SMaterial.h"
#include "engine/xml/IAttributes.h"
#include "engine/xml/IXMLWriter.h"

#include <cwchar>

namespace ruv
{
namespace scene
{

namespace
{

bool isElement(CSceneManager::SceneReaderType* reader, const wchar_t* name)
{
	const wchar_t* n = reader->getNodeName();
	return reader->getNodeType() == io::EXNT_ELEMENT && n && !std::wcscmp(n, name);
}

bool isElementEnd(CSceneManager::SceneReaderType* reader, const wchar_t* name)
{
	const wchar_t* n = reader->getNodeName();
	return reader->getNodeType() == io::EXNT_ELEMENT_END && n && !std::wcscmp(n, name);
}

} // namespace

bool CSceneManager::loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
	io::IReadFile* file = (FileSystem && filename) ? FileSystem->createAndOpenFile(filename) : nullptr;
	if (!file)
	{
		os::Printer::log("Unable to open scene file", filename, ELL_ERROR);
		return false;
	}
	const bool result = loadScene(file, userDataSerializer);
	file->drop();
	return result;
}

bool CSceneManager::loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer)
{
	if (!file)
	{
		os::Printer::log("Unable to open scene file", ELL_ERROR);
		return false;
	}
	SceneReaderType* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
	if (!reader)
	{
		os::Printer::log("Scene is not a valid XML file", file->getFileName(), ELL_ERROR);
		return false;
	}

	const bool oldInstances = Parameters->getAttributeAsBool("COLLADA_CreateSceneInstances");
	Parameters->setAttribute("COLLADA_CreateSceneInstances", false);
	while (reader->read())
		readSceneNode(reader, nullptr, userDataSerializer, 0);
	Parameters->setAttribute("COLLADA_CreateSceneInstances", oldInstances);
	reader->drop();
	return true;
}

void CSceneManager::readSceneNode(SceneReaderType* reader, ISceneNode* parent,
	ISceneUserDataSerializer* serializer, u32 depth)
{
	ISceneNode* node = nullptr;
	if (!parent)
	{
		if (isElement(reader, SceneElementName.c_str()))
			node = this;
	}
	else if (isElement(reader, NodeElementName.c_str()))
	{
		const core::stringc typeName(reader->getAttributeValue(NodeTypeAttributeName.c_str()));
		for (s32 i = (s32)SceneNodeFactoryList.size() - 1; i >= 0 && !node; --i)
			node = SceneNodeFactoryList[i]->addSceneNode(typeName.c_str(), parent);
		if (!node)
			os::Printer::log("Could not create scene node of unknown type", typeName.c_str(), ELL_INFORMATION);
	}

	while (reader->read())
	{
		if (isElementEnd(reader, NodeElementName.c_str()) || isElementEnd(reader, SceneElementName.c_str()))
			break;
		if (reader->getNodeType() != io::EXNT_ELEMENT)
			continue;
		const wchar_t* name = reader->getNodeName();
		if (!name)
			name = L"";

		if (!std::wcscmp(name, L"attributes"))
		{
			io::IAttributes* attr = FileSystem->createEmptyAttributes(Driver);
			attr->read(reader, true);
			if (node)
				node->deserializeAttributes(attr);
			attr->drop();
		}
		else if (!std::wcscmp(name, L"materials"))
			readMaterials(reader, node);
		else if (!std::wcscmp(name, L"animators"))
			readAnimators(reader, node);
		else if (!std::wcscmp(name, L"userData"))
			readUserData(reader, node, serializer);
		else if (!std::wcscmp(name, NodeElementName.c_str()) || !std::wcscmp(name, SceneElementName.c_str()))
		{
			// nested nodes are read by recursion: a hostile file must not exhaust the stack
			if (depth + 1 < limits::MaxSceneFileNesting)
				readSceneNode(reader, node, serializer, depth + 1);
			else
				skipSceneNode(reader);
		}
		else
			// its content is read by this same loop
			os::Printer::log("Found unknown element in vezirari scene file", core::stringc(name).c_str(),
				ELL_INFORMATION);
	}

	if (node && serializer)
		serializer->onNodeLoaded(node);
}

void CSceneManager::skipSceneNode(SceneReaderType* reader)
{
	os::Printer::log("Scene file nested too deeply, skipping its deeper nodes", ELL_WARNING);
	// each nested start consumes one end, as the reading itself would
	u32 open = 1;
	while (open && reader->read())
	{
		if (isElement(reader, NodeElementName.c_str()) || isElement(reader, SceneElementName.c_str()))
			++open;
		else if (isElementEnd(reader, NodeElementName.c_str()) || isElementEnd(reader, SceneElementName.c_str()))
			--open;
	}
}

void CSceneManager::readMaterials(SceneReaderType* reader, ISceneNode* node)
{
	u32 index = 0;
	while (reader->read())
	{
		if (isElementEnd(reader, L"materials"))
			break;
		if (!isElement(reader, L"attributes"))
			continue;
		io::IAttributes* attr = FileSystem->createEmptyAttributes(Driver);
		attr->read(reader, false);
		// materials beyond the node's count are read and dropped
		if (node && Driver && index < node->getMaterialCount())
			if (video::SMaterial* material = node->getMaterial(index))
				Driver->fillMaterialStructureFromAttributes(*material, attr);
		attr->drop();
		++index;
	}
}

void CSceneManager::readAnimators(SceneReaderType* reader, ISceneNode* node)
{
	while (reader->read())
	{
		if (isElementEnd(reader, L"animators"))
			break;
		if (!isElement(reader, L"attributes"))
			continue;
		io::IAttributes* attr = FileSystem->createEmptyAttributes(Driver);
		attr->read(reader, false);
		if (node)
		{
			const core::stringc typeName = attr->getAttributeAsString("Type");
			ISceneNodeAnimator* animator = nullptr;
			for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size() && !animator; ++i)
				animator = SceneNodeAnimatorFactoryList[i]->createSceneNodeAnimator(typeName.c_str(), node);
			if (animator)
			{
				animator->deserializeAttributes(attr);
				animator->drop();
			}
		}
		attr->drop();
	}
}

void CSceneManager::readUserData(SceneReaderType* reader, ISceneNode* node, ISceneUserDataSerializer* serializer)
{
	while (reader->read())
	{
		if (isElementEnd(reader, L"userData"))
			break;
		if (!isElement(reader, L"attributes"))
			continue;
		io::IAttributes* attr = FileSystem->createEmptyAttributes(Driver);
		attr->read(reader, false);
		if (node && serializer)
			serializer->onUserDataLoaded(node, attr);
		attr->drop();
	}
}

bool CSceneManager::saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
	io::IWriteFile* file = (FileSystem && filename) ? FileSystem->createAndWriteFile(filename, false) : nullptr;
	if (!file)
		return false;
	const bool result = saveScene(file, userDataSerializer) && io::flushWriteFile(file);
	file->drop();
	return result;
}

bool CSceneManager::saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer)
{
	if (!file || !FileSystem)
		return false;
	io::IXMLWriter* writer = FileSystem->createXMLWriter(file);
	if (!writer)
		return false;
	writer->writeXMLHeader();
	writeSceneNode(writer, this, userDataSerializer);
	// a short or failed write is not a saved scene
	const bool written = !writer->hasError();
	writer->drop();
	return written;
}

void CSceneManager::writeSceneNode(io::IXMLWriter* writer, ISceneNode* node, ISceneUserDataSerializer* serializer)
{
	if (!writer || !node || node->isDebugObject())
		return;

	const wchar_t* element;
	if (node == this)
	{
		element = SceneElementName.c_str();
		writer->writeElement(element, false);
	}
	else
	{
		element = NodeElementName.c_str();
		const core::stringw typeName(getSceneNodeTypeName(node->getType()));
		writer->writeElement(element, false, NodeTypeAttributeName.c_str(), typeName.c_str());
	}
	writer->writeLineBreak();
	writer->writeLineBreak();

	io::IAttributes* attr = FileSystem->createEmptyAttributes(Driver);
	node->serializeAttributes(attr);
	if (attr->getAttributeCount() != 0)
	{
		attr->write(writer);
		writer->writeLineBreak();
	}

	if (node->getMaterialCount() && Driver)
	{
		writer->writeElement(L"materials");
		writer->writeLineBreak();
		for (u32 i = 0; i < node->getMaterialCount(); ++i)
		{
			const video::SMaterial* material = node->getMaterial(i);
			if (!material)
				continue;
			io::IAttributes* m = Driver->createAttributesFromMaterial(*material);
			if (m)
			{
				m->write(writer);
				m->drop();
			}
		}
		writer->writeClosingTag(L"materials");
		writer->writeLineBreak();
	}

	if (!node->getAnimators().empty())
	{
		writer->writeElement(L"animators");
		writer->writeLineBreak();
		for (core::list<ISceneNodeAnimator*>::ConstIterator it = node->getAnimators().begin();
			 it != node->getAnimators().end(); ++it)
		{
			attr->clear();
			attr->addString("Type", getAnimatorTypeName((*it)->getType()));
			(*it)->serializeAttributes(attr);
			attr->write(writer);
		}
		writer->writeClosingTag(L"animators");
		writer->writeLineBreak();
	}

	if (serializer)
	{
		if (io::IAttributes* userData = serializer->getUserDataToSave(node))
		{
			writer->writeLineBreak();
			writer->writeElement(L"userData");
			writer->writeLineBreak();
			userData->write(writer);
			writer->writeClosingTag(L"userData");
			writer->writeLineBreak();
			writer->writeLineBreak();
			userData->drop();
		}
	}

	for (core::list<ISceneNode*>::ConstIterator it = node->getChildren().begin(); it != node->getChildren().end();
		 ++it)
		writeSceneNode(writer, *it, serializer);

	attr->drop();
	writer->writeClosingTag(element);
	writer->writeLineBreak();
	writer->writeLineBreak();
}

} // namespace scene
} // namespace ruv
