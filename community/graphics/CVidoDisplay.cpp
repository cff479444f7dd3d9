#include "community/graphics/CVidoDisplay.h"

#include "community/graphics/CVidoImage.h"

#include <algorithm>
#include <cstdint>

namespace vido
{

const int kScreenSize[1][2] = {{480, 320}};

CVidoDisplay::~CVidoDisplay()
{
	delete m_screenImage;
	m_screenImage = nullptr;
}

void CVidoDisplay::UpdateOrientation()
{
	m_mode = GetDisplayMode();
	if (m_orientation != 4 || !m_screenImage || !m_screenImage->GetPixelData())
		return;
	uint16_t* p = static_cast<uint16_t*>(m_screenImage->GetPixelData());
	std::reverse(p, p + kScreenSize[m_mode][0] * kScreenSize[m_mode][1]);
}

} // namespace vido
