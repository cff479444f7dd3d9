#include "engine/video/gl/CCommonGLDriver.h"
#include "engine/video/gl/CommonGLDriverTables.h"

#include "engine/batch/IBatchList.h"
#include "engine/image/IImage.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/gl/CCommonGLTexture.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/gl/GLFunctions.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/ruvTexGen.h"
#include "engine/video/SVezirariCreationParameters.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cmath>
#include <cstring>

namespace ruv
{
namespace video
{

using namespace scene;
using namespace gldriver;

// ---------------------------------------------------------------------------
// hardware buffers

CNullDriver::SHWBufferLink* CCommonGLDriver::createHardwareBuffer(const scene::IMeshBuffer* mb)
{
	if (!mb || (mb->getHardwareMappingHint_Index() == scene::EHM_NEVER &&
				   mb->getHardwareMappingHint_Vertex() == scene::EHM_NEVER))
		return 0;
	SHWBufferLink_opengl* link = new (EMH_DEFAULT) SHWBufferLink_opengl(mb);
	registerHardwareBufferLink(link);
	link->ChangedIdVertex = mb->getChangedID_Vertex();
	link->ChangedIdIndex = mb->getChangedID_Index();
	link->MappedVertex = mb->getHardwareMappingHint_Vertex();
	link->MappedIndex = mb->getHardwareMappingHint_Index();
	if (!updateHardwareBuffer(link))
	{
		deleteHardwareBuffer(link);
		return 0;
	}
	return link;
}

bool CCommonGLDriver::updateHardwareBuffer(SHWBufferLink* hw)
{
	if (!hw)
		return false;
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hw);
	const scene::IMeshBuffer* mb = link->MeshBuffer;
	if (link->MappedVertex)
	{
		if (link->ChangedIdVertex != mb->getChangedID_Vertex() || !link->VertexBufferName)
		{
			link->ChangedIdVertex = mb->getChangedID_Vertex();
			if (!updateVertexHardwareBuffer(link))
				return false;
		}
	}
	if (!link->MappedIndex)
		return true;
	if (link->ChangedIdIndex == mb->getChangedID_Index() && link->IndexBufferName)
		return true;
	link->ChangedIdIndex = mb->getChangedID_Index();
	return updateIndexHardwareBuffer(link);
}

bool CCommonGLDriver::updateVertexHardwareBuffer(SHWBufferLink_opengl* link)
{
	const scene::IMeshBuffer* mb = link->MeshBuffer;
	const u32 n = mb->getVertexCount();
	const S3DVertexComponentArrays* arrays;
	void* colors = 0;
	if (mb->getVertexType() == EVT_COMPONENT_ARRAYS)
		arrays = static_cast<const S3DVertexComponentArrays*>(mb->getVertices());
	else
	{
		// a fixed vertex keeps its colour inside the interleaved vertex, which the buffer holds
		WorkingArrays.assign(mb->getVertices(), mb->getVertexType());
		arrays = &WorkingArrays;
	}
	const u32 bytes = n * arrays->Position.Stride;
	const void* data = arrays->Position.Data;
	// a batch whose client copy went to the buffer object has nothing to upload again
	if (!data)
		return link->VertexBufferName != 0;
	const bool ok = uploadBufferObject(GL_ARRAY_BUFFER, link->VertexBufferName, link->VertexBufferSize,
		ShadowState.ArrayBuffer, bytes, data, HWMappingMap[link->MappedVertex & 3]);
	if (colors)
		ruv::releaseProcessBuffer(colors);
	return ok;
}

// Creates or refreshes one buffer object from client memory and unbinds it
// again; a refused upload (GL error) leaves the buffer marked as holding nothing.
bool CCommonGLDriver::uploadBufferObject(u32 target, u32& bufferName, u32& bufferSize, u32& shadowBinding,
	u32 bytes, const void* data, u32 usage)
{
	bool newStore = false;
	if (!bufferName)
	{
		GLuint name = 0;
		gl.GenBuffers(1, &name);
		if (!name)
			return false;
		bufferName = name;
		newStore = true;
	}
	else if (bufferSize < bytes)
		newStore = true;

	if (shadowBinding != bufferName)
	{
		gl.BindBuffer(target, bufferName);
		shadowBinding = bufferName;
	}
	gl.GetError();
	if (newStore)
	{
		bufferSize = bytes;
		gl.BufferData(target, bytes, data, usage);
	}
	else
		gl.BufferSubData(target, 0, bytes, data);
	const bool ok = gl.GetError() == GL_NO_ERROR;
	if (!ok)
		bufferSize = 0;
	gl.BindBuffer(target, 0);
	shadowBinding = 0;
	return ok;
}

bool CCommonGLDriver::updateIndexHardwareBuffer(SHWBufferLink_opengl* link)
{
	const scene::IMeshBuffer* mb = link->MeshBuffer;
	const u32 bytes = mb->getIndexCount() * IndexTypeSize[mb->getIndexType() == EIT_32BIT ? 1 : 0];
	const bool ok = uploadBufferObject(GL_ELEMENT_ARRAY_BUFFER, link->IndexBufferName, link->IndexBufferSize,
		ShadowState.ElementArrayBuffer, bytes, mb->getIndices(), HWMappingMap[link->MappedIndex & 3]);
	return ok;
}

void CCommonGLDriver::drawHardwareBuffer(SHWBufferLink* hw)
{
	if (!hw)
		return;
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hw);
	const scene::IMeshBuffer* mb = link->MeshBuffer;
	const bool current = updateHardwareBuffer(link);
	link->FramesUnused = 0;

	// a failed update leaves the buffer objects stale or short: this draw reads client memory
	const bool vertexFromBuffer = current && link->MappedVertex && link->VertexBufferName;
	// GL ES draws no 32-bit indices from a buffer object: those are narrowed from client memory
	const bool indexFromBuffer =
		current && link->MappedIndex && link->IndexBufferName && mb->getIndexType() == EIT_16BIT;
	const void* indices = mb->getIndices();
	if (vertexFromBuffer && ShadowState.ArrayBuffer != link->VertexBufferName)
	{
		gl.BindBuffer(GL_ARRAY_BUFFER, link->VertexBufferName);
		ShadowState.ArrayBuffer = link->VertexBufferName;
	}
	if (indexFromBuffer)
	{
		if (ShadowState.ElementArrayBuffer != link->IndexBufferName)
		{
			gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, link->IndexBufferName);
			ShadowState.ElementArrayBuffer = link->IndexBufferName;
		}
		indices = 0;
	}
	if (getOption(EDO_BATCHING) && !getOption(EDO_NO_FLUSH_BEFORE_DIRECT_DRAW))
		flush();
	drawVertexPrimitiveList(mb->getVertices(), indices, 0, mb->getVertexCount(),
		primitiveCountFor(mb->getPrimitiveType(), mb->getIndexCount()), mb->getVertexType(), mb->getPrimitiveType(),
		mb->getIndexType(), vertexFromBuffer);
	if (vertexFromBuffer)
	{
		gl.BindBuffer(GL_ARRAY_BUFFER, 0);
		ShadowState.ArrayBuffer = 0;
	}
	if (indexFromBuffer)
	{
		gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
		ShadowState.ElementArrayBuffer = 0;
	}
}

void CCommonGLDriver::deleteHardwareBuffer(SHWBufferLink* hw)
{
	if (!hw)
		return;
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hw);
	if (link->VertexBufferName)
	{
		if (ShadowState.ArrayBuffer == link->VertexBufferName)
			ShadowState.ArrayBuffer = 0;
		gl.DeleteBuffers(1, &link->VertexBufferName);
		link->VertexBufferName = 0;
	}
	if (link->IndexBufferName)
	{
		if (ShadowState.ElementArrayBuffer == link->IndexBufferName)
			ShadowState.ElementArrayBuffer = 0;
		gl.DeleteBuffers(1, &link->IndexBufferName);
		link->IndexBufferName = 0;
	}
	CNullDriver::deleteHardwareBuffer(hw);
}

void CCommonGLDriver::removeAllHardwareBuffers()
{
	CNullDriver::removeAllHardwareBuffers();
}

// ---------------------------------------------------------------------------
// render targets and screenshots

bool CCommonGLDriver::setRenderTarget(ITexture* texture, int clearFlags)
{
	flush();
	if (texture && texture->getDriverType() != getDriverType())
	{
		os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
		return false;
	}
	unbindTexture(0);
	ResetRenderStates = true;
	if (RenderTargetTexture)
		static_cast<CCommonGLTexture*>(RenderTargetTexture)->unbindRTT();
	if (texture)
	{
		RenderTargetTexture = texture;
		CCommonGLTexture* t = static_cast<CCommonGLTexture*>(texture);
		t->bindRTT();
		t->setIsRenderTarget(true);
		CurrentRenderTargetSize = texture->getSize();
	}
	else
	{
		gl.Viewport(0, 0, ScreenSize.width, ScreenSize.height);
		CurrentRenderTargetSize = core::dimension2d<s32>(0, 0);
		RenderTargetTexture = 0;
	}
	if (clearFlags)
		clearBuffers(clearFlags);
	return true;
}

ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const char* name,
	ECOLOR_FORMAT)
{
	const bool mipmaps = getOption(EDO_CREATE_MIP_MAPS);
	CNullDriver::setOption(EDO_CREATE_MIP_MAPS, false);
	if (!name)
		name = "rt";
	ITexture* t = 0;
	if (queryFeature(EVDF_FRAMEBUFFER_OBJECT))
	{
		// never taken here (no framebuffer objects); the caller keeps the creation reference
		t = createDeviceDependentRTTexture(size, name, true, false);
	}
	else
	{
		t = CNullDriver::addTexture(size, name, ECF_A8R8G8B8);
		if (t)
		{
			t->grab();
			static_cast<CCommonGLTexture*>(t)->setIsRenderTarget(true);
		}
	}
	CNullDriver::setOption(EDO_CREATE_MIP_MAPS, mipmaps);
	return t;
}

IImage* CCommonGLDriver::createScreenShot()
{
	flush();
	IImage* image = createImage(ECF_R8G8B8, ScreenSize);
	if (!image)
		return 0;
	u8* pixels = static_cast<u8*>(image->lock());
	if (!pixels)
	{
		image->drop();
		return 0;
	}
	// rows are 3 x width bytes, not padded to GL's default alignment of 4
	gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
	gl.ReadPixels(0, 0, ScreenSize.width, ScreenSize.height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
	gl.PixelStorei(GL_PACK_ALIGNMENT, 4);

	const u32 pitch = image->getPitch();
	const s32 h = ScreenSize.height;
	if (u8* row = static_cast<u8*>(ruv::allocProcessBuffer((s32)pitch)))
	{
		for (s32 i = 0; i < h / 2; ++i)
		{
			u8* a = pixels + (size_t)i * pitch;
			u8* b = pixels + (size_t)(h - 1 - i) * pitch;
			std::memcpy(row, a, pitch);
			std::memcpy(a, b, pitch);
			std::memcpy(b, row, pitch);
		}
		ruv::releaseProcessBuffer(row);
	}
	image->unlock();
	return image;
}

// ---------------------------------------------------------------------------
// shaders: not on this renderer

IGPUProgrammingServices* CCommonGLDriver::getGPUProgrammingServices()
{
	os::Printer::log("Error: CCommonGLDriver::getGPUProgrammingServices() not supported.", ELL_INFORMATION);
	return 0;
}

s32 CCommonGLDriver::addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
	os::Printer::log("Error: CCommonGLDriver::addShaderMaterial() not supported.", ELL_INFORMATION);
	return 0;
}

s32 CCommonGLDriver::addHighLevelShaderMaterial(const c8*, const c8*, E_VERTEX_SHADER_TYPE, const c8*, const c8*,
	E_PIXEL_SHADER_TYPE, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
	os::Printer::log("Error: CCommonGLDriver::addHighLevelShaderMaterial() not supported.", ELL_INFORMATION);
	return 0;
}

void CCommonGLDriver::setVertexShaderConstant(const f32*, s32, s32)
{
	os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
}

void CCommonGLDriver::setPixelShaderConstant(const f32*, s32, s32)
{
	os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
}

bool CCommonGLDriver::setVertexShaderConstant(const c8*, const f32*, int)
{
	os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
	return false;
}

bool CCommonGLDriver::setPixelShaderConstant(const c8*, const f32*, int)
{
	os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
	return false;
}

// ---------------------------------------------------------------------------
// texture utilities

} // namespace video
} // namespace ruv
