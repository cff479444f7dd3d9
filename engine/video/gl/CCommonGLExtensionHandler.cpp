#include "engine/video/gl/CCommonGLExtensionHandler.h"

#include "engine/os/os.h"
#include "engine/video/gl/GLFunctions.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstring>

namespace ruv
{
namespace video
{

namespace
{

// The rows the renderer reads, and the GL ES names at the end of the table; the
// other rows are only ever printed.
struct SNamedFeature
{
	u32 Index;
	const char* Name;
};

const SNamedFeature NamedFeatures[] = {
	{0, "GL_3DFX_multisample"},
	{1, "GL_3DFX_tbuffer"},
	{2, "GL_3DFX_texture_compression_FXT1"},
	{34, "GL_ARB_point_sprite"},
	{50, "GL_ARB_texture_non_power_of_two"},
	{100, "GL_EXT_framebuffer_object"},
	{143, "GL_EXT_texture_filter_anisotropic"},
	{312, "GL_OES_framebuffer_object"},
	{316, "GL_OES_point_sprite"},
	{340, "GL_OES_vertex_half_float"},
	{339, "GL_OES_texture_npot"},
	{341, "GL_AMD_compressed_3DC_texture"},
	{342, "GL_AMD_compressed_ATC_texture"},
	{343, "GL_EXT_texture_type_2_10_10_10_REV"},
	{344, "GL_OES_depth_texture"},
	{345, "GL_OES_packed_depth_stencil"},
	{346, "GL_OES_standard_derivatives"},
	{347, "GL_OES_vertex_type_10_10_10_2"},
	{348, "GL_OES_get_program_binary"},
	{349, "GL_AMD_program_binary_Z400"},
	{350, "GL_EXT_texture_compression_dxt1"},
	{351, "GL_AMD_performance_monitor"},
	{352, "GL_EXT_texture_format_BGRA8888"},
	{353, "GL_IMG_read_format"},
	{354, "GL_IMG_texture_compression_pvrtc"},
	{355, "GL_QCOM_driver_control"},
	{356, "GL_QCOM_performance_monitor_global_mode"},
};

char OtherNames[CCommonGLExtensionHandler::OPENGL_FEATURE_COUNT][24];

} // namespace

CCommonGLExtensionHandler::CCommonGLExtensionHandler()
	: HasStencilBuffer(false), HasElementIndexUint(false), MaxTextureUnits(1), MaxLights(1), MaxAnisotropy(1.f), MaxUserClipPlanes(0)
{
	ExtensionShadow.ActiveTexture = GL_TEXTURE0;
	ExtensionShadow.ClientActiveTexture = GL_TEXTURE0;
	std::memset(FeatureAvailable, 0, sizeof(FeatureAvailable));
}

void CCommonGLExtensionHandler::initExtensions(bool)
{
	HasElementIndexUint = false;
	const char* list = reinterpret_cast<const char*>(gl.GetString(GL_EXTENSIONS));
	if (!list)
		return;
	const char* name = "GL_OES_element_index_uint";
	const size_t n = std::strlen(name);
	// a whole word of the space-separated list, not a prefix of a longer name
	for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
		if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0))
		{
			HasElementIndexUint = true;
			return;
		}
}

const char* CCommonGLExtensionHandler::getFeatureString(u32 feature)
{
	if (feature >= OPENGL_FEATURE_COUNT)
		return "";
	for (const SNamedFeature& f : NamedFeatures)
		if (f.Index == feature)
			return f.Name;
	if (!OtherNames[feature][0])
		std::snprintf(OtherNames[feature], sizeof(OtherNames[feature]), "GL_extension_%u", feature);
	return OtherNames[feature];
}

void CCommonGLExtensionHandler::dump() const
{
	for (u32 i = 0; i < OPENGL_FEATURE_COUNT; ++i)
		os::Printer::log(getFeatureString(i), queryOpenGLFeature(i) ? " true" : " false", ELL_INFORMATION);
}

} // namespace video
} // namespace ruv
