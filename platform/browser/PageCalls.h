#pragma once
// The page's JavaScript that the backend calls (canvas.lib.js, page.lib.js, loader.lib.js).
// Coordinates are canvas pixels; transforms are a, b, c, d, tx, ty as in tv::Transform.
extern "C" {

// Drawing onto the stage's canvas.
// The whole canvas (count 0), or only `count` rectangles (x, y, w, h each) of it.
void tavoraCanvasBegin(unsigned rgb, int count, const double* rects);
void tavoraFillRect(double x, double y, double w, double h, double a, double b, double c, double d,
                    double tx, double ty, unsigned rgb, double alpha, double radius);
// 0 when the image has not arrived yet (it is asked for, and drawn once it has); 1 drawn; 2 drawn
// from the original while its copy at the drawn size is made.
int tavoraDrawImage(const char* name, double x, double y, double w, double h, double a, double b,
                    double c, double d, double tx, double ty, double alpha);
void tavoraPushClip(double x, double y, double w, double h);
void tavoraPopClip();
void tavoraBeginText(double boxW, double boxH, double a, double b, double c, double d, double tx,
                     double ty);
void tavoraFillText(const char* utf8, double x, double baseline, double px, int bold, int italic,
                    int underline, unsigned rgb, double alpha);
void tavoraEndText();
// The width of one line in pixels at that size (the font's advance widths).
double tavoraMeasureText(const char* utf8, double px, int bold, int italic);
// Whether the image is there to draw (it is asked for when it is not).
int tavoraHasImage(const char* name);
// How many images (and scaled copies) have arrived so far: a new one may change the picture.
int tavoraImagesArrived();

// The page.
int tavoraFontsReady();                       // the page's fonts have loaded
void tavoraInstallPage();                     // its events, the stage's place
double tavoraNow();                           // the page's clock, milliseconds
int tavoraStageWidth(), tavoraStageHeight();  // the canvas's pixels
void tavoraWantText(int wanted);              // focus or let go the on-screen keyboard's field
void tavoraSyncText(const char* utf8, int masked, int digitsOnly);  // the focused box's text
void tavoraShowHand(int hand);                    // the pointer's look over the canvas
void tavoraStarted();                             // the game has started
void tavoraWholeFrame();                          // the first picture with all its images
void tavoraFirstFrame();                          // the first picture is on the canvas
void tavoraFrameDrawn(double ms, double pixels);  // for the test hook: its time and area

// The assets (loader.lib.js): the list the site builder made, and what has arrived of it.
char* tavoraAssetList();  // JSON, malloc'd; the caller frees it
void tavoraFetchAssets(const char* firstNames, const char* laterNames);  // "\n"-separated paths
double tavoraBytesFetched();                                             // of the first names
}
