package com.pvk.zunbaro.jvmtest;

import com.pvk.zunbaro.AndroidDelegate;
import com.pvk.zunbaro.BrindoKast;
import com.pvk.zunbaro.GoogleActivity;
import com.pvk.zunbaro.NativeProbe;
import com.pvk.zunbaro.ZunbaroRenderer;
import java.io.File;
import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import javax.xml.parsers.DocumentBuilderFactory;
import org.w3c.dom.Element;
import org.w3c.dom.Node;
import org.w3c.dom.NodeList;

/**
 * The native game driven the way the phone's host drives it: the library is loaded, the drawing
 * surface starts the game (headless), the host's record copy restores the wallet on the first
 * run, the language answer picks the localization file, social messages and store results come
 * back through the native entries, and every save hands the host its copy.
 *
 * <p>System properties: zb.assets (the resource root: handed to the library through
 * nativeSetResourceRoot, and read here for the localization files) and
 * java.library.path (where libzunbaro is). One line per check; exit status 1 on any failure.
 */
public final class JvmHostTest {
  private static final Charset GB2312 = Charset.forName("GB2312");
  private static int passed;
  private static int failed;

  private JvmHostTest() {}

  public static void main(String[] args) throws Exception {
    try {
      run();
    } catch (Throwable t) {
      fail("the run finished", t.toString());
      t.printStackTrace();
    }
    System.out.println(passed + " passed, " + failed + " failed");
    System.exit(failed == 0 ? 0 : 1);
  }

  private static void run() throws Exception {
    Path assets = Path.of(System.getProperty("zb.assets", "assets"));
    Path dataDir = Files.createTempDirectory("zunbaro-jvm");
    try {
      // What the phone kept from an earlier install: a wallet, items and two played levels.
      AndroidDelegate.record = hostCopy(7, 4321, "1,2,0,3,0,0,", "1500,0,1,3,2", "800,0,0,2,1");
      BrindoKast.language = BrindoKast.LANGUAGE_KOREAN;

      System.loadLibrary(ZunbaroRenderer.LIBRARY);
      ZunbaroRenderer.nativeSetWritablePath(dataDir.toString());
      ZunbaroRenderer.nativeSetResourceRoot(assets.toString());
      ZunbaroRenderer.nativeInit(480, 320);

      startUp(dataDir);
      localization(assets);
      messageText();
      loginMessages();
      payResults();
      laterSurface();
    } finally {
      deleteTree(dataDir.toFile());
    }
  }

  private static void startUp(Path dataDir) {
    check("the first surface runs a scene", NativeProbe.hasRunningScene());
    check("the first run asks the host for its record copy", AndroidDelegate.recordReads > 0);
    check("the record store is made in the writable directory",
        Files.exists(dataDir.resolve("zunbaro.db")));
    int frames = NativeProbe.totalFrames();
    for (int i = 0; i < 10; i++) ZunbaroRenderer.nativeStepFrame(1 / 60f);
    ZunbaroRenderer.nativeRender();
    equal("frames stepped from Java", frames + 11, NativeProbe.totalFrames());
    // A 120 Hz display still runs 60 frames a second; a stall catches up only a few.
    frames = NativeProbe.totalFrames();
    for (int i = 0; i < 120; i++) ZunbaroRenderer.nativeStepFrame(1 / 120f);
    equal("one second at 120 Hz", frames + 60, NativeProbe.totalFrames());
    frames = NativeProbe.totalFrames();
    ZunbaroRenderer.nativeStepFrame(5f);
    equal("a five-second stall", frames + 4, NativeProbe.totalFrames());
    // Times no clock should give: nothing for none or negative, a stall for any jump, and the
    // frames go on afterwards.
    float[] odd = {Float.POSITIVE_INFINITY, Float.NaN, -1f, 3.6e7f};
    int[] oddFrames = {4, 0, 0, 4};
    for (int i = 0; i < odd.length; i++) {
      frames = NativeProbe.totalFrames();
      ZunbaroRenderer.nativeStepFrame(odd[i]);
      equal("a step of " + odd[i] + " s", frames + oddFrames[i], NativeProbe.totalFrames());
    }
    frames = NativeProbe.totalFrames();
    for (int i = 0; i < 60; i++) ZunbaroRenderer.nativeStepFrame(1 / 60f);
    equal("one second after the odd steps", frames + 60, NativeProbe.totalFrames());
  }

  // Language 1 takes every text from the Korean file; a language change made in the
  // background takes effect when the app comes back.
  private static void localization(Path assets) throws Exception {
    Map<String, String> korean = plistTexts(assets.resolve("Locale_kr.plist"));
    Map<String, String> english = plistTexts(assets.resolve("Locale_en.plist"));
    List<String> keys = Arrays.asList("DAY", "LEFT", "BYPASS", "STR_PURCHASE", "BTN_START");
    for (String key : keys) {
      equal("Korean text of " + key, korean.get(key), localized(key));
    }
    check("the two files differ for the keys checked",
        keys.stream().anyMatch(k -> !korean.get(k).equals(english.get(k))));
    equal("a missing key gives an empty text", "", localized("NO_SUCH_KEY"));

    BrindoKast.language = BrindoKast.LANGUAGE_ENGLISH;
    ZunbaroRenderer.nativeOnPause();
    ZunbaroRenderer.nativeOnResume();
    BrindoKast.nativeMusicResume();
    for (String key : keys) {
      equal("English text of " + key + " after coming back", english.get(key), localized(key));
    }
  }

  // The conversion of a message: GB2312 bytes, with what GB2312 lacks written as JSON escapes.
  private static void messageText() {
    Object[][] cases = {
      {"", null},
      {null, null},
      {"{\"cmd\":\"x\"}", ascii("{\"cmd\":\"x\"}")},
      {"中文", "中文".getBytes(GB2312)},
      {"김철수", ascii("\\uAE40\\uCCA0\\uC218")},
      {"😀", ascii("\\uD83D\\uDE00")},
      {"€5", ascii("\\u20AC5")},
      {"a\u0000b", ascii("a\\u0000b")},
      {"{\"n\":\"김中\"}", concat(ascii("{\"n\":\"\\uAE40"), "中".getBytes(GB2312), ascii("\"}"))},
    };
    for (Object[] c : cases) {
      String input = (String) c[0];
      byte[] expected = (byte[]) c[1];
      byte[] actual = NativeProbe.jstring2CStr(input);
      check("message text of " + (input == null ? "null" : "\"" + escape(input) + "\""),
          Arrays.equals(expected, actual), "got " + show(actual) + ", wanted " + show(expected));
    }
  }

  private static void loginMessages() {
    AndroidDelegate.androidFinished("{\"cmd\":\"onLoginCallback\",\"userDic\":"
        + "{\"id\":\"42\",\"name\":\"김철수\",\"zh\":\"中文\",\"emoji\":\"😀\"}}");
    equal("a log-in answer sets the user dictionary", "object", NativeProbe.userDicKind());
    bytes("user id", ascii("42"), NativeProbe.userDicMember("id"));
    bytes("a Korean name arrives whole", utf8("김철수"), NativeProbe.userDicMember("name"));
    bytes("an emoji arrives whole", utf8("😀"), NativeProbe.userDicMember("emoji"));
    bytes("Chinese text arrives in GB2312", "中文".getBytes(GB2312),
        NativeProbe.userDicMember("zh"));

    for (String bad : new String[] {null, "", "not json", "{\"cmd\":5}", "[1,2]"}) {
      AndroidDelegate.androidFinished(bad);
    }
    bytes("bad messages leave the user dictionary", ascii("42"), NativeProbe.userDicMember("id"));

    AndroidDelegate.androidFinished("{\"cmd\":\"onLoginCallback\"}");
    equal("a log-in answer without userDic leaves none", "null", NativeProbe.userDicKind());
  }

  // Each credit is a save, and each save hands the host the whole copy.
  private static void payResults() {
    int saves = AndroidDelegate.recordSaves;
    GoogleActivity.nativeFinishPayProcess(GoogleActivity.PAY_SUCCEEDED);
    equal("a report with no purchase started saves nothing", saves, AndroidDelegate.recordSaves);

    NativeProbe.startPurchase(0);
    equal("the buy button asks the store for pack 0", List.of(0), BrindoKast.purchases);
    GoogleActivity.nativeFinishPayProcess(GoogleActivity.PAY_SUCCEEDED);
    equal("a success saves once", saves + 1, AndroidDelegate.recordSaves);
    equal("the saved copy: the restored wallet plus 1000 gold",
        hostCopy(7, 5321, "1,2,0,3,0,0,", "1500,0,1,3,2", "800,0,0,2,1"), AndroidDelegate.record);

    // A store that reports the same success twice must not pay the pack twice.
    GoogleActivity.nativeFinishPayProcess(GoogleActivity.PAY_SUCCEEDED);
    equal("a repeated success report saves nothing", saves + 1, AndroidDelegate.recordSaves);
    equal("a repeated success report credits nothing",
        hostCopy(7, 5321, "1,2,0,3,0,0,", "1500,0,1,3,2", "800,0,0,2,1"), AndroidDelegate.record);

    GoogleActivity.nativeFinishPayProcess(GoogleActivity.PAY_FAILED);
    equal("a failure saves nothing", saves + 1, AndroidDelegate.recordSaves);

    NativeProbe.startPurchase(4);
    GoogleActivity.nativeFinishPayProcess(GoogleActivity.PAY_FAILED);
    GoogleActivity.nativeFinishPayProcess(GoogleActivity.PAY_SUCCEEDED);
    equal("the last pack started is credited after a failure",
        hostCopy(7, 40321, "1,2,0,3,0,0,", "1500,0,1,3,2", "800,0,0,2,1"), AndroidDelegate.record);
  }

  // A re-created surface rebuilds graphics only: the game is not launched again.
  private static void laterSurface() {
    int reads = AndroidDelegate.recordReads;
    int frames = NativeProbe.totalFrames();
    ZunbaroRenderer.nativeInit(480, 320);
    equal("a later surface does not make the record again", reads, AndroidDelegate.recordReads);
    check("a later surface keeps the running scene", NativeProbe.hasRunningScene());
    ZunbaroRenderer.nativeStepFrame(1 / 60f);
    equal("frames go on after a later surface", frames + 1, NativeProbe.totalFrames());
  }

  // --- the host copy ----------------------------------------------------------------------

  // Hearts; gold; items; level 0 and level 1 as given, every other level untouched; no pass.
  private static String hostCopy(int hearts, int gold, String items, String level0, String level1) {
    StringBuilder copy = new StringBuilder();
    copy.append(hearts).append(';').append(gold).append(';').append(items).append(';');
    copy.append(level0).append(';').append(level1).append(';');
    for (int level = 2; level < 32; level++) copy.append("0,0,0,0,0;");
    return copy.append("-1;").toString();
  }

  // --- localization files -----------------------------------------------------------------

  private static Map<String, String> plistTexts(Path file) throws Exception {
    DocumentBuilderFactory factory = DocumentBuilderFactory.newInstance();
    // The plist DOCTYPE names a DTD on the web; a test never fetches it.
    factory.setFeature("http://apache.org/xml/features/nonvalidating/load-external-dtd", false);
    Element root = factory.newDocumentBuilder().parse(file.toFile()).getDocumentElement();
    Element dict = (Element) root.getElementsByTagName("dict").item(0);
    Map<String, String> texts = new HashMap<>();
    String key = null;
    NodeList children = dict.getChildNodes();
    for (int i = 0; i < children.getLength(); i++) {
      Node node = children.item(i);
      if (node.getNodeType() != Node.ELEMENT_NODE) continue;
      if (node.getNodeName().equals("key")) {
        key = node.getTextContent();
      } else if (key != null) {
        texts.put(key, node.getTextContent());
        key = null;
      }
    }
    return texts;
  }

  private static String localized(String key) {
    return new String(NativeProbe.localizedText(key), StandardCharsets.UTF_8);
  }

  // --- checks -----------------------------------------------------------------------------

  private static void check(String name, boolean ok) {
    check(name, ok, "false");
  }

  private static void check(String name, boolean ok, String detail) {
    if (ok) {
      passed++;
      System.out.println("PASS " + name);
    } else {
      fail(name, detail);
    }
  }

  private static void fail(String name, String detail) {
    failed++;
    System.out.println("FAIL " + name + ": " + detail);
  }

  private static void equal(String name, Object expected, Object actual) {
    check(name, expected == null ? actual == null : expected.equals(actual),
        "got <" + actual + ">, wanted <" + expected + ">");
  }

  private static void bytes(String name, byte[] expected, byte[] actual) {
    check(name, Arrays.equals(expected, actual),
        "got " + show(actual) + ", wanted " + show(expected));
  }

  private static byte[] ascii(String s) {
    return s.getBytes(StandardCharsets.US_ASCII);
  }

  private static byte[] utf8(String s) {
    return s.getBytes(StandardCharsets.UTF_8);
  }

  private static byte[] concat(byte[]... parts) {
    int length = 0;
    for (byte[] p : parts) length += p.length;
    byte[] all = new byte[length];
    int at = 0;
    for (byte[] p : parts) {
      System.arraycopy(p, 0, all, at, p.length);
      at += p.length;
    }
    return all;
  }

  private static String show(byte[] b) {
    if (b == null) return "null";
    StringBuilder s = new StringBuilder("[");
    for (byte x : b) {
      if (x >= 0x20 && x < 0x7f) s.append((char) x);
      else s.append(String.format("<%02x>", x & 0xff));
    }
    return s.append(']').toString();
  }

  private static String escape(String s) {
    StringBuilder out = new StringBuilder();
    for (char c : s.toCharArray()) {
      if (c >= 0x20 && c < 0x7f) out.append(c);
      else out.append(String.format("\\u%04X", (int) c));
    }
    return out.toString();
  }

  private static void deleteTree(File file) {
    File[] children = file.listFiles();
    if (children != null) for (File child : children) deleteTree(child);
    file.delete();
  }
}
