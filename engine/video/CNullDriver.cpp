#include "engine/video/CNullDriver.h"

#include "engine/device/CRuvFactory.h"
#include "engine/image/CImage.h"
#include "engine/image/IImageLoader.h"
#include "engine/image/IImageWriter.h"
#include "engine/io/CMemoryWriteFile.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/ITexture.h"
#include "engine/video/SMaterial.h"
#include "engine/video/ruvTextureUtilities.h"

#include <cmath>
#include <cstdio>

#include "engine/mesh/CMeshManipulator.h"
#include "engine/video/CTextureManager.h"

namespace ruv
{
namespace video
{

CNullDriver::SHWBufferLink::SHWBufferLink(const scene::IMeshBuffer* meshBuffer)
	: MeshBuffer(meshBuffer), ChangedIdVertex(0), ChangedIdIndex(0), FramesUnused(0), MappedVertex(scene::EHM_NEVER),
	  MappedIndex(scene::EHM_NEVER)
{
	if (MeshBuffer)
	{
		MeshBuffer->grab();
		MappedVertex = MeshBuffer->getHardwareMappingHint_Vertex();
		MappedIndex = MeshBuffer->getHardwareMappingHint_Index();
	}
}

CNullDriver::SHWBufferLink::~SHWBufferLink()
{
	if (MeshBuffer)
		MeshBuffer->drop();
}

namespace
{
// The built-in image loaders and writers, tried in the order BMP, JPG, TGA, PSD, PCX, PNG, PPM.
void addBuiltInImageCodecs(core::array<IImageLoader*>& loaders, core::array<IImageWriter*>& writers)
{
	IImageLoader* const l[] = {createImageLoaderBMP(), createImageLoaderJPG(), createImageLoaderTGA(),
	                           createImageLoaderPSD(), createImageLoaderPCX(), createImageLoaderPNG(),
	                           createImageLoaderPPM()};
	for (IImageLoader* loader : l)
		if (loader)
			loaders.push_back(loader);
	IImageWriter* const w[] = {createImageWriterBMP(), createImageWriterJPG(), createImageWriterTGA(),
	                           createImageWriterPSD(), createImageWriterPCX(), createImageWriterPNG(),
	                           createImageWriterPPM()};
	for (IImageWriter* writer : w)
		if (writer)
			writers.push_back(writer);
}
} // namespace

CNullDriver::CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
	: TextureManager(0), FileSystem(io), MeshManipulator(0), ViewPort(0, 0, screenSize.width, screenSize.height),
	  ScreenSize(screenSize), PrimitivesDrawn(0), DrawCalls(0), DrawCalls2D(0), TextureBindings(0), Options(18),
	  FogStart(50.f), FogEnd(100.f), FogDensity(0.01f), FogColor(0x00FFFFFFu), LinearFog(true), PixelFog(false),
	  RangeFog(false), MaxTextureSize(0, 0), AmbientLight(0.f, 0.f, 0.f, 1.f)
{
	TextureManager = CRuvFactory::getInstance()->createTextureManager(this);
	MeshManipulator = new (EMH_DEFAULT) scene::CMeshManipulator();
	if (FileSystem)
		FileSystem->grab();
	addBuiltInImageCodecs(ImageLoaders, ImageWriters);
	for (u32 i = 0; i < EVDF_COUNT; ++i)
		FeatureEnabled[i] = true;
	ExposedData.Data[0] = ExposedData.Data[1] = ExposedData.Data[2] = 0;
}

CNullDriver::~CNullDriver()
{
	if (FileSystem)
		FileSystem->drop();
	if (MeshManipulator)
		MeshManipulator->drop();
	if (TextureManager)
	{
		TextureManager->deleteAllTextures();
		delete TextureManager;
	}
	for (u32 i = 0; i < ImageLoaders.size(); ++i)
		ImageLoaders[i]->drop();
	for (u32 i = 0; i < ImageWriters.size(); ++i)
		ImageWriters[i]->drop();
	deleteMaterialRenders();
	removeAllHardwareBuffers();
}

// --- frame and buffers

bool CNullDriver::beginScene()
{
	PrimitivesDrawn = 0;
	DrawCalls = 0;
	DrawCalls2D = 0;
	TextureBindings = 0;
	return true;
}

bool CNullDriver::endScene()
{
	FPSCounter.registerFrame(os::Timer::getRealTime(), PrimitivesDrawn, DrawCalls, DrawCalls2D, TextureBindings);
	updateAllHardwareBuffers();
	return true;
}

bool CNullDriver::swapBuffers(s32)
{
	return true;
}

void CNullDriver::clearBuffers(s32) {}
void CNullDriver::setClearColor(const SColor&) {}

SColor CNullDriver::getClearColor() const
{
	return SColor(0u);
}

void CNullDriver::setClearDepth(f32) {}

f32 CNullDriver::getClearDepth() const
{
	return 1.f;
}

void CNullDriver::setClearStencil(s32) {}

s32 CNullDriver::getClearStencil() const
{
	return 0;
}

bool CNullDriver::beginScene2D()
{
	return true;
}

bool CNullDriver::endScene2D()
{
	return true;
}

bool CNullDriver::queryFeature(E_VIDEO_DRIVER_FEATURE) const
{
	return false;
}

void CNullDriver::disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag)
{
	// feature numbers come from callers; ignore those outside the table
	if ((u32)feature < EVDF_COUNT)
		FeatureEnabled[feature] = !flag;
}

bool CNullDriver::checkDriverReset()
{
	return false;
}

// --- transformations and materials

void CNullDriver::setTransform(E_TRANSFORMATION_STATE, const core::CMatrix4<f32>&) {}

const core::CMatrix4<f32>& CNullDriver::getTransform(E_TRANSFORMATION_STATE) const
{
	return IdentityTransform;
}

void CNullDriver::setMaterial(const SMaterial&) {}
void CNullDriver::set2DMaterial(SMaterial&) {}
void CNullDriver::set2DTexture(const ITexture*, bool) {}
void CNullDriver::set2DUseVertexAlpha(bool) {}
void CNullDriver::set2DTextureWrap(E_TEXTURE_WRAP) {}

// --- textures

#define RUV_TM_CALL(expr, fallback) return TextureManager ? TextureManager->expr : fallback

ITexture* CNullDriver::getTexture(const c8* filename)
{
	RUV_TM_CALL(getTexture(filename), (ITexture*)0);
}

ITexture* CNullDriver::getTexture(const core::stringc& filename)
{
	return getTexture(filename.c_str());
}

ITexture* CNullDriver::getTexture(io::IReadFile* file, bool flag)
{
	(void)file;
	(void)flag;
	RUV_TM_CALL(getTexture(file, flag), (ITexture*)0);
}

ITexture* CNullDriver::getTextureByIndex(u32 index)
{
	(void)index;
	RUV_TM_CALL(getTextureByIndex(index), (ITexture*)0);
}

u32 CNullDriver::getTextureCount() const
{
	RUV_TM_CALL(getTextureCount(), 0u);
}

void CNullDriver::renameTexture(ITexture* texture, const c8* newName)
{
	(void)texture;
	(void)newName;
	if (TextureManager)
		TextureManager->renameTexture(texture, newName);
}

ITexture* CNullDriver::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
	(void)size;
	(void)name;
	(void)format;
	RUV_TM_CALL(addTexture(size, name, format), (ITexture*)0);
}

ITexture* CNullDriver::addTexture(const c8* name, IImage* image)
{
	(void)name;
	(void)image;
	RUV_TM_CALL(addTexture(name, image), (ITexture*)0);
}

ITexture* CNullDriver::findTexture(const c8* filename)
{
	(void)filename;
	RUV_TM_CALL(findTexture(filename), (ITexture*)0);
}

void CNullDriver::removeTexture(ITexture* texture)
{
	(void)texture;
	if (TextureManager)
		TextureManager->removeTexture(texture);
}

void CNullDriver::removeAllTextures()
{
	if (TextureManager)
		TextureManager->removeAllTextures();
}

ITexture* CNullDriver::loadTextureFromFile(io::IReadFile* file, const c8* hashName, bool flag)
{
	(void)file;
	(void)hashName;
	(void)flag;
	RUV_TM_CALL(loadTextureFromFile(file, hashName, flag), (ITexture*)0);
}

void CNullDriver::addTexture(ITexture* texture)
{
	(void)texture;
	if (TextureManager)
		TextureManager->addTexture(texture);
}

void CNullDriver::deleteAllTextures()
{
	if (TextureManager)
		TextureManager->deleteAllTextures();
}

void CNullDriver::setTextureFullPathMode(bool fullPath)
{
	(void)fullPath;
	if (TextureManager)
		TextureManager->setTextureFullPathMode(fullPath);
}

#undef RUV_TM_CALL

ITexture* CNullDriver::addRenderTargetTexture(const core::dimension2d<s32>&, const c8*, ECOLOR_FORMAT)
{
	return 0;
}

ITexture* CNullDriver::createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
	os::Printer::log("createRenderTargetTexture is deprecated, use addRenderTargetTexture istead", ELL_INFORMATION);
	ITexture* tex = addRenderTargetTexture(size, name, ECF_A8R8G8B8);
	if (tex)
		tex->grab();
	return tex;
}

ITexture* CNullDriver::createDeviceDependentTexture(IImage*, const c8*)
{
	return 0;
}

ITexture* CNullDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile*, const c8*, bool)
{
	return 0;
}

ITexture* CNullDriver::createDeviceDependentNativeTexture(const c8*, s32, s32, s32, void*)
{
	return 0;
}

void CNullDriver::makeColorKeyTexture(ITexture* texture, SColor color) const
{
	video::makeColorKeyTexture(texture, color);
}

void CNullDriver::makeColorKeyTexture(ITexture* texture, core::position2d<s32> pos) const
{
	video::makeColorKeyTexture(texture, pos);
}

void CNullDriver::makeNormalMapTexture(ITexture* texture, f32 amplitude) const
{
	video::makeNormalMapTexture(texture, amplitude);
}

bool CNullDriver::setRenderTarget(ITexture*, s32)
{
	return false;
}

void CNullDriver::setViewPort(const core::rect<s32>&) {}

const core::rect<s32>& CNullDriver::getViewPort() const
{
	return ViewPort;
}

// --- drawing

void CNullDriver::drawVertexPrimitiveList(const void*, const void*, u32, u32, u32 primitiveCount, E_VERTEX_TYPE,
                                          scene::E_PRIMITIVE_TYPE, E_INDEX_TYPE, IDriverBinding**)
{
	PrimitivesDrawn += primitiveCount;
	++DrawCalls;
}

void CNullDriver::draw3DLine(const core::vector3d<f32>&, const core::vector3d<f32>&, SColor) {}

void CNullDriver::draw3DTriangle(const core::triangle3d<f32>& triangle, SColor color)
{
	draw3DLine(triangle.cornerA, triangle.cornerB, color);
	draw3DLine(triangle.cornerB, triangle.cornerC, color);
	draw3DLine(triangle.cornerC, triangle.cornerA, color);
}

void CNullDriver::draw3DBox(const core::aabbox3d<f32>& box, SColor color)
{
	const core::vector3d<f32> c = (box.minCorner + box.maxCorner) * 0.5f;
	const core::vector3d<f32> h = (box.maxCorner - box.minCorner) * 0.5f;
	const f32 x0 = c.X - h.X, x1 = c.X + h.X;
	const f32 y0 = c.Y - h.Y, y1 = c.Y + h.Y;
	const f32 z0 = c.Z - h.Z, z1 = c.Z + h.Z;
	typedef core::vector3d<f32> V;
	// face at minimum Y, face at maximum Y, then the four edges along Y
	draw3DLine(V(x0, y0, z0), V(x1, y0, z0), color);
	draw3DLine(V(x1, y0, z0), V(x1, y0, z1), color);
	draw3DLine(V(x1, y0, z1), V(x0, y0, z1), color);
	draw3DLine(V(x0, y0, z1), V(x0, y0, z0), color);
	draw3DLine(V(x0, y1, z0), V(x1, y1, z0), color);
	draw3DLine(V(x1, y1, z0), V(x1, y1, z1), color);
	draw3DLine(V(x1, y1, z1), V(x0, y1, z1), color);
	draw3DLine(V(x0, y1, z1), V(x0, y1, z0), color);
	draw3DLine(V(x0, y0, z0), V(x0, y1, z0), color);
	draw3DLine(V(x1, y0, z0), V(x1, y1, z0), color);
	draw3DLine(V(x1, y0, z1), V(x1, y1, z1), color);
	draw3DLine(V(x0, y0, z1), V(x0, y1, z1), color);
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos)
{
	if (!texture)
		return;
	const core::dimension2d<s32>& size = texture->getOriginalSize();
	draw2DImage(texture, destPos, core::rect<s32>(0, 0, size.width, size.height), 0, SColor(0xFFFFFFFFu), false);
}

void CNullDriver::draw2DImage(const ITexture*, const core::position2d<s32>&, const core::rect<s32>&,
                              const core::rect<s32>*, SColor, bool)
{
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                              const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                              s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
                              bool useAlphaChannelOfTexture)
{
	core::position2d<s32> target(pos);
	for (u32 i = 0; i < indices.size(); ++i)
	{
		// the indices come from font and sprite data: one outside the rectangles is skipped
		if (indices[i] < 0 || static_cast<u32>(indices[i]) >= sourceRects.size())
			continue;
		const core::rect<s32>& r = sourceRects[indices[i]];
		draw2DImage(texture, target, r, clipRect, color, useAlphaChannelOfTexture);
		target.X += r.getWidth() + kerningWidth;
	}
}

void CNullDriver::draw2DImage(const ITexture*, const core::rect<s32>&, const core::rect<s32>&,
                              const core::rect<s32>*, const SColor*, bool)
{
}

void CNullDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
	draw2DRectangle(pos, color, color, color, color, clip);
}

void CNullDriver::draw2DRectangle(const core::rect<s32>&, SColor, SColor, SColor, SColor, const core::rect<s32>*) {}

void CNullDriver::draw2DLine(const core::position2d<s32>&, const core::position2d<s32>&, SColor) {}

void CNullDriver::draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 count)
{
	if (count < 2)
		return;
	core::position2d<s32> first;
	core::position2d<s32> previous;
	for (s32 j = 0; j < count; ++j)
	{
		const f32 a = (f32)j / (f32)count * 6.2831855f;
		// the sine and cosine are taken to single precision before scaling, so quarter turns land exactly
		const core::position2d<s32> p(center.X + (s32)((f32)std::sin((f64)a) * radius),
		                              center.Y + (s32)((f32)std::cos((f64)a) * radius));
		if (j == 0)
			first = p;
		else
			draw2DLine(p, previous, color);
		previous = p;
	}
	draw2DLine(previous, first, color);
}

void CNullDriver::draw2DRectangle(const core::rect<s32>&, const core::rect<s32>&, const SColor*,
                                  const core::rect<s32>*)
{
}

void CNullDriver::drawStencilShadowVolume(const core::vector3d<f32>*, s32, bool) {}
void CNullDriver::drawStencilShadow(bool, SColor, SColor, SColor, SColor) {}

void CNullDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
	if (!mb)
		return;
	SHWBufferLink* link = getBufferLink(mb);
	if (link)
	{
		drawHardwareBuffer(link);
		return;
	}
	drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(), mb->getVertexIndexEnd(),
	                        mb->getIndexCount() / 3, mb->getVertexType(), mb->getPrimitiveType(), mb->getIndexType(),
	                        0);
}

void CNullDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog)
{
	FogColor = color;
	LinearFog = linearFog;
	FogStart = start;
	FogEnd = end;
	FogDensity = density;
	PixelFog = pixelFog;
	RangeFog = rangeFog;
}

// --- state queries and statistics

ECOLOR_FORMAT CNullDriver::getColorFormat() const
{
	return ECF_R5G6B5;
}

const core::dimension2d<s32>& CNullDriver::getScreenSize() const
{
	return ScreenSize;
}

const core::dimension2d<s32>& CNullDriver::getCurrentRenderTargetSize() const
{
	return ScreenSize;
}

s32 CNullDriver::getFPS() const
{
	return FPSCounter.getFPS();
}

u32 CNullDriver::getPrimitiveCountDrawn(u32 mode) const
{
	return mode == 0 ? FPSCounter.getPrimitive() : (mode == 1 ? FPSCounter.getPrimitiveAverage()
	                                                          : FPSCounter.getPrimitiveTotal());
}

u32 CNullDriver::getDrawCallCount() const
{
	return FPSCounter.getDrawCalls();
}

u32 CNullDriver::getDrawCall2DCount() const
{
	return FPSCounter.getDrawCalls2D();
}

u32 CNullDriver::getTextureBindingCount() const
{
	return FPSCounter.getTextureBindings();
}

// --- lights and naming

void CNullDriver::deleteAllDynamicLights()
{
	Lights.set_used(0);
}

void CNullDriver::addDynamicLight(const SLight& light)
{
	Lights.push_back(light);
}

u32 CNullDriver::getMaximalDynamicLightAmount() const
{
	return 0;
}

u32 CNullDriver::getDynamicLightCount() const
{
	return Lights.size();
}

const SLight* CNullDriver::getDynamicLight(u32 idx) const
{
	return idx < Lights.size() ? &Lights[idx] : 0;
}

const wchar_t* CNullDriver::getName() const
{
	return L"Vezirari NullDevice";
}

void CNullDriver::printVersion()
{
	core::stringw text(L"Using renderer: ");
	text += getName();
	os::Printer::log(text.c_str(), ELL_INFORMATION);
}

// --- images

void CNullDriver::addExternalImageLoader(IImageLoader* loader)
{
	if (!loader)
		return;
	loader->grab();
	ImageLoaders.push_back(loader);
}

void CNullDriver::addExternalImageWriter(IImageWriter* writer)
{
	if (!writer)
		return;
	writer->grab();
	ImageWriters.push_back(writer);
}

u32 CNullDriver::getMaximalPrimitiveCount() const
{
	return 0xFFFFFFFFu;
}

bool CNullDriver::checkPrimitiveCount(u32 count) const
{
	const u32 m = getMaximalPrimitiveCount();
	if (count > m)
	{
		char tmp[128];
		std::snprintf(tmp, sizeof(tmp), "Could not draw triangles, too many primitives(%u), maxium is %u.", count, m);
		os::Printer::log(tmp, ELL_ERROR);
		return false;
	}
	return true;
}

IImage* CNullDriver::createImageFromFile(const c8* filename)
{
	if (!filename || !FileSystem)
		return 0;
	io::IReadFile* file = FileSystem->createAndOpenFile(filename);
	if (!file)
	{
		os::Printer::log("Could not open file of image", filename, ELL_WARNING);
		return 0;
	}
	IImage* image = createImageFromFile(file);
	file->drop();
	return image;
}

IImage* CNullDriver::createImageFromFile(io::IReadFile* file)
{
	if (!file)
		return 0;
	// by extension first, then by content
	for (u32 i = 0; i < ImageLoaders.size(); ++i)
	{
		if (ImageLoaders[i]->isALoadableFileExtension(file->getFileName()))
		{
			file->seek(0);
			IImage* image = ImageLoaders[i]->loadImage(file);
			if (image)
				return image;
		}
	}
	for (u32 i = 0; i < ImageLoaders.size(); ++i)
	{
		file->seek(0);
		if (ImageLoaders[i]->isALoadableFileFormat(file))
		{
			file->seek(0);
			IImage* image = ImageLoaders[i]->loadImage(file);
			if (image)
				return image;
		}
	}
	return 0;
}

bool CNullDriver::writeImageToFile(IImage* image, const c8* filename, u32 param)
{
	if (!filename || !FileSystem)
		return false;
	for (u32 i = 0; i < ImageWriters.size(); ++i)
	{
		if (!ImageWriters[i]->isAWriteableFileExtension(filename))
			continue;
		// The image is written to memory first: a writer that refuses the image must
		// not have truncated an existing file on its way to saying no.
		io::CMemoryWriteFile* encoded = new (EMH_DEFAULT) io::CMemoryWriteFile(filename);
		if (!ImageWriters[i]->writeImage(encoded, image, param))
		{
			encoded->drop();
			continue;
		}
		bool written = false;
		if (io::IWriteFile* file = FileSystem->createAndWriteFile(filename, false))
		{
			written = (encoded->getSize() == 0 ||
						  file->write(encoded->getData(), encoded->getSize()) == (s32)encoded->getSize()) &&
				io::flushWriteFile(file);
			file->drop();
		}
		encoded->drop();
		if (written)
			return true;
	}
	return false;
}

IImage* CNullDriver::createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                         bool ownForeignMemory, bool deleteMemory)
{
	return new (EMH_DEFAULT) CImage(format, size, data, ownForeignMemory, deleteMemory);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
	return new (EMH_DEFAULT) CImage(format, size);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, IImage* imageToCopy)
{
	return new (EMH_DEFAULT) CImage(format, imageToCopy);
}

IImage* CNullDriver::createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                 const core::dimension2d<s32>& size)
{
	return new (EMH_DEFAULT) CImage(imageToCopy, pos, size);
}

void CNullDriver::OnResize(const core::dimension2d<s32>& size)
{
	if (ViewPort.getWidth() == ScreenSize.width && ViewPort.getHeight() == ScreenSize.height)
		ViewPort = core::rect<s32>(0, 0, size.width, size.height);
	ScreenSize = size;
}

// --- material renderers

s32 CNullDriver::addMaterialRenderer(IMaterialRenderer* renderer, const c8* name)
{
	if (!renderer)
		return -1;
	SMaterialRenderer r;
	r.Renderer = renderer;
	if (name)
		r.Name = name;
	else if (MaterialRenderers.size() < EMT_BUILT_IN_COUNT && sBuiltInMaterialTypeNames[MaterialRenderers.size()])
		r.Name = sBuiltInMaterialTypeNames[MaterialRenderers.size()];
	MaterialRenderers.push_back(r);
	renderer->grab();
	return (s32)MaterialRenderers.size() - 1;
}

s32 CNullDriver::addAndDropMaterialRenderer(IMaterialRenderer* renderer)
{
	const s32 idx = addMaterialRenderer(renderer, 0);
	if (renderer)
		renderer->drop();
	return idx;
}

IMaterialRenderer* CNullDriver::getMaterialRenderer(u32 idx) const
{
	return idx < MaterialRenderers.size() ? MaterialRenderers[idx].Renderer : 0;
}

u32 CNullDriver::getMaterialRendererCount() const
{
	return MaterialRenderers.size();
}

const c8* CNullDriver::getMaterialRendererName(u32 idx) const
{
	return idx < MaterialRenderers.size() ? MaterialRenderers[idx].Name.c_str() : 0;
}

void CNullDriver::setMaterialRendererName(s32 idx, const c8* name)
{
	// the built-in entries keep their names
	if (idx < (s32)EMT_BUILT_IN_COUNT || idx >= (s32)MaterialRenderers.size())
		return;
	MaterialRenderers[idx].Name = name ? name : "";
}

void CNullDriver::deleteMaterialRenders()
{
	for (u32 i = 0; i < MaterialRenderers.size(); ++i)
		if (MaterialRenderers[i].Renderer)
			MaterialRenderers[i].Renderer->drop();
	MaterialRenderers.clear();
}

// --- driver objects and platform data

const SExposedVideoData& CNullDriver::getExposedVideoData()
{
	return ExposedData;
}

E_DRIVER_TYPE CNullDriver::getDriverType() const
{
	return EDT_NULL;
}

IGPUProgrammingServices* CNullDriver::getGPUProgrammingServices()
{
	return 0;
}

scene::IMeshManipulator* CNullDriver::getMeshManipulator()
{
	return MeshManipulator;
}

IImage* CNullDriver::createScreenShot()
{
	return 0;
}

bool CNullDriver::setClipPlane(u32, const core::plane3d<f32>&, bool)
{
	return false;
}

void CNullDriver::enableClipPlane(u32, bool) {}

core::stringc CNullDriver::getVendorInfo()
{
	return core::stringc("Not available on this driver.");
}

void CNullDriver::setAmbientLight(const SColorf&) {}

void CNullDriver::setMaxTextureSize(const core::dimension2d<s32>& size)
{
	MaxTextureSize = size;
}

const core::dimension2d<s32>& CNullDriver::getMaxTextureSize()
{
	return MaxTextureSize;
}

io::IFileSystem* CNullDriver::getFileSystem()
{
	return FileSystem;
}

// --- orientation, scissor and state (the orientation transforms are in CNullDriverOrientation.cpp)

void CNullDriver::setOrthoOrientation(E_ORTHO_ORIENTATION) {}

E_ORTHO_ORIENTATION CNullDriver::getOrthoOrientation()
{
	return EOO_0;
}

void CNullDriver::setOrientation3D(E_ORTHO_ORIENTATION) {}

E_ORTHO_ORIENTATION CNullDriver::getOrientation3D()
{
	return EOO_0;
}

void CNullDriver::setScissor(const core::rect<s32>&) {}
void CNullDriver::resetScissor() {}
void CNullDriver::setColorMask(bool, bool, bool, bool) {}
void CNullDriver::setDepthRange(f32, f32) {}

const SColorf& CNullDriver::getAmbientLight() const
{
	return AmbientLight;
}

bool CNullDriver::getOption(u32 bits) const
{
	return (Options & bits) != 0;
}

void CNullDriver::setOption(u32 bits, bool on)
{
	if (on)
	{
		// the four texture-format bits exclude each other
		if (bits & 15u)
			Options &= ~15u;
		Options |= bits;
	}
	else
		Options &= ~bits;
}

// --- batching and compile mode

void CNullDriver::beginCompile(ICompileData*) {}
void CNullDriver::endCompile() {}

u32 CNullDriver::getProcessBuffer(u32, u32, u32, E_PROCESS_BUFFER_TYPE, S3DVertexComponentArrays&, IDriverBinding**,
                                  bool)
{
	return 8;
}

void CNullDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE, void*, u32, u32) {}

IDriverBinding* CNullDriver::createBinding()
{
	return 0;
}

// --- hardware buffer links

bool CNullDriver::isHardwareBufferRecommend(const scene::IMeshBuffer* mb)
{
	if (!mb)
		return false;
	return mb->getHardwareMappingHint_Index() != scene::EHM_NEVER ||
	       mb->getHardwareMappingHint_Vertex() != scene::EHM_NEVER;
}

CNullDriver::SHWBufferLink* CNullDriver::getBufferLink(const scene::IMeshBuffer* mb)
{
	if (!mb || !isHardwareBufferRecommend(mb))
		return 0;
	std::map<const scene::IMeshBuffer*, SHWBufferLink*>::iterator it = HardwareBufferLinks.find(mb);
	if (it != HardwareBufferLinks.end())
		return it->second;
	return createHardwareBuffer(mb);
}

void CNullDriver::registerHardwareBufferLink(SHWBufferLink* link)
{
	if (link && link->MeshBuffer)
		HardwareBufferLinks.insert(std::make_pair(link->MeshBuffer, link));
}

bool CNullDriver::updateHardwareBuffer(SHWBufferLink*)
{
	return false;
}

CNullDriver::SHWBufferLink* CNullDriver::createHardwareBuffer(const scene::IMeshBuffer*)
{
	return 0;
}

void CNullDriver::drawHardwareBuffer(SHWBufferLink*) {}

void CNullDriver::updateAllHardwareBuffers()
{
	// every link is counted once per frame, also when links are deleted on the way
	std::map<const scene::IMeshBuffer*, SHWBufferLink*>::iterator it = HardwareBufferLinks.begin();
	while (it != HardwareBufferLinks.end())
	{
		SHWBufferLink* link = it->second;
		++it;
		if (++link->FramesUnused > MaxFramesUnused)
			deleteHardwareBuffer(link);
	}
}

void CNullDriver::deleteHardwareBuffer(SHWBufferLink* link)
{
	if (!link)
		return;
	std::map<const scene::IMeshBuffer*, SHWBufferLink*>::iterator it = HardwareBufferLinks.find(link->MeshBuffer);
	if (it != HardwareBufferLinks.end() && it->second == link)
		HardwareBufferLinks.erase(it);
	delete link;
}

void CNullDriver::removeHardwareBuffer(const scene::IMeshBuffer* mb)
{
	std::map<const scene::IMeshBuffer*, SHWBufferLink*>::iterator it = HardwareBufferLinks.find(mb);
	if (it != HardwareBufferLinks.end())
		deleteHardwareBuffer(it->second);
}

void CNullDriver::removeAllHardwareBuffers()
{
	while (!HardwareBufferLinks.empty())
		deleteHardwareBuffer(HardwareBufferLinks.begin()->second);
}

// --- shader services: nothing in the system makes shader materials

s32 CNullDriver::addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
	os::Printer::log("Shader materials not implemented yet in this driver, sorry.", ELL_INFORMATION);
	return -1;
}

s32 CNullDriver::addHighLevelShaderMaterial(const c8*, const c8*, E_VERTEX_SHADER_TYPE, const c8*, const c8*,
                                            E_PIXEL_SHADER_TYPE, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
	os::Printer::log("High level shader materials not available (yet) in this driver, sorry", ELL_INFORMATION);
	return -1;
}

namespace
{
// Reads a whole file into a new zero-terminated text; null for a missing or empty file.
c8* readWholeText(io::IReadFile* file)
{
	if (!file)
		return 0;
	const long size = file->getSize();
	if (size <= 0)
		return 0;
	c8* text = new (EMH_DEFAULT) c8[(size_t)size + 1];
	if (!text)
		return 0;
	const s32 got = file->read(text, (u32)size);
	text[got > 0 ? got : 0] = 0;
	return text;
}
} // namespace

s32 CNullDriver::addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
	c8* vs = readWholeText(vertexShaderProgram);
	c8* ps = readWholeText(pixelShaderProgram);
	const s32 result = addShaderMaterial(vs, ps, callback, baseMaterial, userData);
	delete[] vs;
	delete[] ps;
	return result;
}

s32 CNullDriver::addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                            const c8* pixelShaderProgramFileName,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
	io::IReadFile* vsfile = 0;
	io::IReadFile* psfile = 0;
	if (vertexShaderProgramFileName)
	{
		vsfile = FileSystem ? FileSystem->createAndOpenFile(vertexShaderProgramFileName) : 0;
		if (!vsfile)
		{
			os::Printer::log("Could not open vertex shader program file", vertexShaderProgramFileName, ELL_WARNING);
			return -1;
		}
	}
	if (pixelShaderProgramFileName)
	{
		psfile = FileSystem ? FileSystem->createAndOpenFile(pixelShaderProgramFileName) : 0;
		if (!psfile)
		{
			os::Printer::log("Could not open pixel shader program file", pixelShaderProgramFileName, ELL_WARNING);
			if (vsfile)
				vsfile->drop();
			return -1;
		}
	}
	const s32 result = addShaderMaterialFromFiles(vsfile, psfile, callback, baseMaterial, userData);
	if (psfile)
		psfile->drop();
	if (vsfile)
		vsfile->drop();
	return result;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                                     const c8* vertexShaderEntryPointName,
                                                     E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                     io::IReadFile* pixelShaderProgram,
                                                     const c8* pixelShaderEntryPointName,
                                                     E_PIXEL_SHADER_TYPE psCompileTarget,
                                                     IShaderConstantSetCallBack* callback,
                                                     E_MATERIAL_TYPE baseMaterial, s32 userData)
{
	c8* vs = readWholeText(vertexShaderProgram);
	if (pixelShaderProgram && pixelShaderProgram == vertexShaderProgram)
		pixelShaderProgram->seek(0);
	c8* ps = readWholeText(pixelShaderProgram);
	const s32 result = addHighLevelShaderMaterial(vs, vertexShaderEntryPointName, vsCompileTarget, ps,
	                                              pixelShaderEntryPointName, psCompileTarget, callback, baseMaterial,
	                                              userData);
	delete[] vs;
	delete[] ps;
	return result;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                                     const c8* vertexShaderEntryPointName,
                                                     E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                     const c8* pixelShaderProgramFileName,
                                                     const c8* pixelShaderEntryPointName,
                                                     E_PIXEL_SHADER_TYPE psCompileTarget,
                                                     IShaderConstantSetCallBack* callback,
                                                     E_MATERIAL_TYPE baseMaterial, s32 userData)
{
	io::IReadFile* vsfile = 0;
	io::IReadFile* psfile = 0;
	if (vertexShaderProgramFileName)
	{
		vsfile = FileSystem ? FileSystem->createAndOpenFile(vertexShaderProgramFileName) : 0;
		if (!vsfile)
		{
			os::Printer::log("Could not open vertex shader program file", vertexShaderProgramFileName, ELL_WARNING);
			return -1;
		}
	}
	if (pixelShaderProgramFileName)
	{
		psfile = FileSystem ? FileSystem->createAndOpenFile(pixelShaderProgramFileName) : 0;
		if (!psfile)
		{
			os::Printer::log("Could not open pixel shader program file", pixelShaderProgramFileName, ELL_WARNING);
			if (vsfile)
				vsfile->drop();
			return -1;
		}
	}
	const s32 result =
	    addHighLevelShaderMaterialFromFiles(vsfile, vertexShaderEntryPointName, vsCompileTarget, psfile,
	                                        pixelShaderEntryPointName, psCompileTarget, callback, baseMaterial, userData);
	if (psfile)
		psfile->drop();
	if (vsfile)
		vsfile->drop();
	return result;
}

// --- creation

IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
{
	CNullDriver* driver = new (EMH_DEFAULT) CNullDriver(io, screenSize);
	if (!driver)
		return 0;
	for (u32 i = 0; sBuiltInMaterialTypeNames[i]; ++i)
	{
		IMaterialRenderer* r = new (EMH_DEFAULT) CNullMaterialRenderer();
		driver->addMaterialRenderer(r, 0);
		r->drop();
	}
	return driver;
}

} // namespace video
} // namespace ruv
