#pragma once

class Localizer;
class MessageBox;
class LabelLocalizationAgent;
class LocalizationFontAgent;
