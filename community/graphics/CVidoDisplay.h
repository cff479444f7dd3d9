#ifndef VIDO_GRAPHICS_CVIDO_DISPLAY_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_DISPLAY_H_INCLUDED

// The display description of the community UI: device orientation, the one
// display mode (480 x 320) and a slot for a screen image.

namespace vido
{

class CVidoImage;

enum DisplayMode
{
	DISPLAY_MODE_LANDSCAPE = 0
};

//! Screen width and height per display mode.
extern const int kScreenSize[1][2];

class CVidoDisplay
{
public:
	CVidoDisplay() : m_orientation(1), m_screenImage(nullptr), m_mode(0) {}
	virtual ~CVidoDisplay();

	bool InitializeScreen() { return true; }
	void UpdateScreen(int) {}
	void ResetScreen(int, int) {}
	int GetDisplayMode() const { return 0; }
	void SetDeviceOrientation(int orientation) { m_orientation = orientation; }
	int GetDeviceOrientation() const { return m_orientation; }
	CVidoImage* GetScreenImage(int slot) const { return m_screenImage; }
	//! Takes the display mode; under orientation 4 turns the screen image by half a turn.
	void UpdateOrientation();

private:
	CVidoDisplay(const CVidoDisplay&) = delete;
	CVidoDisplay& operator=(const CVidoDisplay&) = delete;

	int m_orientation;
	CVidoImage* m_screenImage;
	int m_mode;
};

} // namespace vido

#endif
