#!/usr/bin/env python3
"""Writes the transcripts of the prediction menu, the result screen and the
inhibitor entry (tests/transcripts/{predict,result,inhibitor,salt,methanol}_*).

Every expected screen is composed here from the screen texts of the dialogue.
The program's own output supplies only the start-up screens (banner, units,
feed entry, up to the first main menu; the mole-fraction screen of the feed
entry is composed and checked), the units screen, and the numbers of
the result screens; those numbers are checked here for their format, their
columns and their physical sense (pressure bands, phase balances, the hydrate
fractions summing to one) before they are accepted. A transcript is written
only when the composed text equals the program's output byte for byte.

usage: make_transcripts.py MELDON_BINARY [NAME...]
Rerun after a change in the calculation moves a printed digit, and read the
reported pressures against their bands before committing."""
import math, re, subprocess, sys, os, tempfile

BIN = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else 'meldon'
OUTDIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'transcripts')
CLR = '\n' * 26
# Marks a prompt that leaves the cursor after it. Every output statement
# starts on a new line: whatever is written next first ends the prompt's line
# with one line break; a prompt with nothing after it stays open.
OPEN = '\x01'

def follow(screen, is_open, text):
    """The screen after text is written: an open prompt is ended by the text
    that follows it. Returns the screen and whether it ends with an open prompt."""
    if not text: return screen, is_open
    parts = text.split(OPEN)
    if is_open: screen += '\n'
    is_open = parts[-1] == ''
    return screen + '\n'.join(parts[:-1] if is_open else parts), is_open

def run(inp):
    d = tempfile.mkdtemp()
    p = subprocess.run([BIN], input=inp.encode(), capture_output=True, cwd=d)
    return p.stdout.decode(), p.stderr.decode(), p.returncode

MAINMENU = (CLR + " THE FOLLOWING OPTIONS ARE CURRENTLY AVAILABLE\n\n"
            "   (1) MAIN Program for Equilibrium Hydrate Predictions\n"
            "   (2) Display Feed Composition\n"
            "   (3) Change Feed Composition\n"
            "   (4) Change Program Units\n"
            "   (5) DISCARD all Data and begin NEW Problem\n"
            "   (6) Exit MELDON Program\n\n\n")
PREDMENU = (CLR + "  PLEASE CHOOSE ONE OF THE FOLLOWING OPTIONS\n\n"
            "     (1) Pressure prediction at a given Temperature\n"
            "     (2) Pressure prediction at a given Temperature with an inhibitor\n\n"
            "     (3) Change Feed Composition\n"
            "     (4) Change Program Units\n"
            "     (5) Return to Main Menu\n"
            "     (6) Quit MELDON\n\n\n")
QUIT = CLR + "\n\n  Are you sure you want to exit TARVIK?  (Y or N)\n"
END = " End of run : TARVIK\n"

def temp(u): return CLR + "\n Enter the required Temperature (in   %s)\n\n" % u

def fixed(v, w, d):
    s = '%.*f' % (d, v)
    if len(s) > w:
        z = 1 if s[0] == '-' else 0
        if len(s) == w + 1 and s[z] == '0' and s[z + 1] == '.':
            s = s[:z] + s[z + 1:]
    return '*' * w if len(s) > w else s.rjust(w)

def warning(v, u, low, high):
    return (CLR + "\n\n" + " " * 10 + fixed(v, 9, 2) + " " + u + " is out of the available data range.\n" +
            " " * 12 + "The available data range is between " + fixed(low, 7, 2) + " " + u + " and " +
            fixed(high, 6, 2) + " " + u + ".\n\n\n"
            "     A prediction at this Temperature could be very erroneous\n"
            "      and may even make TARVIK crash.  Would you like to proceed? (Y or N)\n\n")

NOTICE = ("\n\n NO convergence within the limit of iterations\n\n  Please IGNORE the following results\n\n\n"
          " Press RETURN to Continue . . .\n")
SAME = "\n\n Do you wish to do another calculation at the SAME composition? (Y or N)\n\n"

def selection(lbl, block=''):
    return (CLR + "\n     Current Salt is :  " + lbl.ljust(10) + "\n" + block +
            "\n\n\n     Please select the inhibitor(s) to be used.\n\n"
            "          (1)  Methanol\n          (2)  Salt\n          (3)  Methanol/Salt mixture\n\n"
            "          (4)  Specify new pure salt or salt mixture\n\n"
            "          (5)  Return to Previous Menu\n\n\n")
MEOH = "\n Enter the WEIGHT PERCENT of Methanol (up to 50wt%)\n\n"
SALT = "\n Enter the WEIGHT PERCENT of the Salt or Salt Mixture in the free water\n\n"
COUNT = CLR + " THERMODYNAMIC INHIBITION WITH SALT(S)\n\n\n Enter the NUMBER of Salts in the Mixture (up to 8)\n\n"
SORRY = "\n\n    Sorry, the program cannot handle more than  8.\n\n\n\n\n\n                Press RETURN to Continue . . .\n\n"
LIST = (CLR + "\n    THE FOLLOWING PURE SALTS ARE AVAILABLE :  \n\n"
        "  (1) NaCl         (4) KBr         (6) CaCl2\n"
        "  (2) Na2SO4       (5) KCl         (7) MgCl2\n"
        "  (3) NaF                          (8) SrCl2\n\n\n"
        " Enter the INDEX NUMBER of the desired Salt(s)\n\n")
INVALID = ("\n\n" + " " * 20 + "SORRY, THERE IS AN INVALID SELECTION\n" + " " * 16 +
           "Only Input Values from 1-8 Are Valid Choices\n\n\n\n\n\n Press RETURN to Continue . . . \n\n")
BASIS = (CLR + "\n  You will need to enter the fraction of each salt in \n"
         "     the salt mixture (not in the free water).  Do you want to use (M)ole or \n"
         "     (W)eight Fractions for each salt?\n\n")
def frachead(weight):
    return CLR + ("\n Enter the Weight Fraction of each Salt in the salt mixture\n\n" if weight
                  else "\n Enter the Mole Fraction of each Salt in the salt mixture\n\n")
def fracprompt(weight, name):
    return ("\n Weight Fraction of " if weight else "\n Mole Fraction of ") + name.ljust(6) + "  :   " + OPEN
def feedfracs(names):
    """The mole-fraction screen of the feed entry, for fractions that are kept."""
    return (CLR + "\n Enter the MOLE FRACTIONS of each Component :\n" +
            ''.join("\n Mole Fraction of " + n.ljust(28).rjust(30) + " : " + OPEN for n in names))
def summsg(s):
    return ("\n\n\n The mole fractions entered sum to " + fixed(s, 5, 2) +
            "\n Do you wish to re-input the mole fractions (Y or N)?\n"
            " If NOT, the program will Normalize the mole or weightfractions.\n\n")
def saltblock(salts):
    """salts: list of (name, molfrac, wtfrac) computed here."""
    s = "\n"
    for i, (n, x, w) in enumerate(salts):
        lead = " " * 10 + "Mixed Salt consists of :  " if i == 0 else " " * 36
        s += lead + fixed(x, 6, 4) + " mol% " + n.ljust(6) + " | " + fixed(w, 6, 4) + " wt% " + n.ljust(6) + "\n"
    return s

TITLES = {
    (2, '>'): "FOUR-PHASE (Lw-H-V-Lhc) EQUILIBRIUM CONDITION", (2, '='): "FIVE-PHASE (I-Lw-H-V-Lhc) EQUILIBRIUM CONDITION",
    (2, '<'): "FOUR-PHASE (I-H-V-Lhc) EQUILIBRIUM CONDITION",
    (1, '>'): "THREE-PHASE (Lw-H-V) EQUILIBRIUM CONDITION", (1, '='): "FOUR-PHASE (I-Lw-H-V) EQUILIBRIUM CONDITION",
    (1, '<'): "THREE-PHASE (I-H-V) EQUILIBRIUM CONDITION",
    (0, '>'): "THREE-PHASE (Lw-H-Lhc) EQUILIBRIUM CONDITION", (0, '='): "FOUR-PHASE (I-Lw-H-Lhc) EQUILIBRIUM CONDITION",
    (0, '<'): "THREE-PHASE (I-H-Lhc) EQUILIBRIUM CONDITION",
}

class Case:
    def __init__(self, name, inp):
        self.name, self.inp = name, inp
        self.out, self.err, self.status = run(inp)
        self.exp = ''
        self.open = False  # the composed screen ends with an open prompt
        self.notes = []

    def at(self):
        return self.out[len(self.exp):]

    def startup(self, fracnames=None):
        """The start-up screens up to and including the first main menu. With
        fracnames (the names of the selection screen), the mole-fraction
        screen before the main menu is composed and checked."""
        i = self.out.find(MAINMENU)
        assert i >= 0, 'no main menu'
        head = self.out[:i + len(MAINMENU)]
        if fracnames:
            tail, _ = follow('', False, feedfracs(fracnames) + MAINMENU)
            assert head.endswith(tail), (self.name, 'fraction screen', head[-len(tail):])
        self.exp = head

    def add(self, text):
        """Appends an output text; an open prompt is ended by what follows it."""
        self.exp, self.open = follow(self.exp, self.open, text)

    def check_prefix(self):
        if not self.out.startswith(self.exp):
            n = 0
            while n < len(self.exp) and n < len(self.out) and self.exp[n] == self.out[n]: n += 1
            raise SystemExit('%s: mismatch at %d:\n exp %r\n out %r' % (self.name, n, self.exp[n-200:n+200], self.out[n-200:n+200]))

    def line_at(self):
        self.check_prefix()
        rest = self.at()
        j = rest.find('\n')
        return rest[:j]

    def result(self, title, flag, inh, t_user, u, pband, punit, struc, names, feed, iphase, empty=False, xaqmax=0.01):
        """The result screen. pband: (lo, hi) in user pressure units that the
        printed pressure must lie in. Returns the numbers read."""
        self.add(CLR + "\n\n" + (" " * 10 + title if flag == 0 else " " * 5 + title + " WITH INHIBITOR(S)") + "\n")
        self.add(inh)
        self.add("\n  Temperature : " + fixed(t_user, 9, 3) + " " + u + "\n")
        l = self.line_at()
        m = re.fullmatch(r"  Equilibrium PRESSURE : (.{11}) " + re.escape(punit.rjust(6)), l)
        assert m, (self.name, l)
        p = float(m.group(1))
        assert pband[0] <= p <= pband[1], (self.name, p, pband)
        assert re.fullmatch(r' *\d+\.\d{3}', m.group(1)), m.group(1)
        self.notes.append('P = %s %s (band %s)' % (m.group(1).strip(), punit.strip(), pband))
        self.add(l + "\n")
        self.add("\n\n\n Press RETURN to Continue . . .\n")
        self.add("\n\n" + " " * 11 + "Equilibrium Hydrate : " + ("STRUCTURE I " if struc == 1 else "STRUCTURE II") + "\n\n")
        self.add(" " * 8 + "Composition of Phases at Equilibrium (moles)\n\n")
        heads = {0: [(30, ' FEED'), (40, 'WATER'), (49, ' LIQUID'), (59, ' HYDRATE')],
                 1: [(30, ' FEED'), (40, 'WATER'), (49, ' VAPOR'), (59, ' HYDRATE')],
                 2: [(30, ' FEED'), (40, 'WATER'), (49, ' VAPOR'), (59, ' LIQUID'), (69, ' HYDRATE')]}[iphase]
        self.add(place(heads) + "\n")
        ncol = len(heads)
        cols = [30, 40, 50, 60, 70][:ncol]
        table = []
        for name, z in zip(names, feed):
            l = self.line_at()

            nums = [l[c - 1:c + 5] for c in cols]
            for s in nums: assert re.fullmatch(r'\d\.\d{4}', s), (self.name, l)
            assert l == place([(1, '  ' + name)] + [(c, s) for c, s in zip(cols, nums)]), (self.name, l)
            v = [float(s) for s in nums]
            assert nums[0] == fixed(z, 6, 4), (self.name, 'feed column', l)
            assert v[1] < xaqmax, (self.name, 'water column', l)
            if iphase == 1 or iphase == 0:
                assert nums[2] == nums[0], (self.name, 'single phase repeats feed', l)
            table.append(v)
            self.add(l + "\n")
        hyd = sum(r[-1] for r in table)
        if empty:
            assert hyd == 0.0, (self.name, 'empty hydrate', hyd)
        else:
            assert abs(hyd - 1.0) < 0.0003 * len(table), (self.name, 'hydrate sums', hyd)
        if iphase == 2:
            assert abs(sum(r[2] for r in table) - 1) < 0.0003 * len(table)
            assert abs(sum(r[3] for r in table) - 1) < 0.0003 * len(table)
        self.add("\n  Press RETURN to Continue . . . \n")
        self.add("\n   Fractional Occupancy of Cages\n\n" + place([(31, 'SMALL'), (41, 'LARGE')]) + "\n")
        small = large = 0.0
        for name in names:
            l = self.line_at()
            nums = [l[29:35], l[39:45]]
            for s in nums: assert re.fullmatch(r'\d\.\d{4}', s), (self.name, l)
            assert l == place([(1, '  ' + name), (30, nums[0]), (40, nums[1])]), (self.name, l)
            small += float(nums[0]); large += float(nums[1])
            self.add(l + "\n")
        assert small < 1.0 and large < 1.0, (self.name, small, large)
        return p, table

    def write(self):
        self.check_prefix()
        assert self.exp == self.out, (self.name, 'trailing', self.at()[:300])
        with open(os.path.join(OUTDIR, self.name + '.in'), 'w') as f: f.write(self.inp)
        with open(os.path.join(OUTDIR, self.name + '.out'), 'w') as f: f.write(self.out)
        if self.err:
            with open(os.path.join(OUTDIR, self.name + '.err'), 'w') as f: f.write(self.err)
        if self.status:
            with open(os.path.join(OUTDIR, self.name + '.status'), 'w') as f: f.write('%d\n' % self.status)
        print('%-34s ok  %s' % (self.name, '; '.join(self.notes)))

def place(items):
    s = ''
    for col, text in items:
        if len(s) < col - 1 + len(text): s = s.ljust(col - 1 + len(text))
        s = s[:col - 1] + text + s[col - 1 + len(text):]
    return s

# --- The transcripts --------------------------------------------------------

MW = {'NaCl': 58.4428, 'Na2SO4': 142.0412, 'NaF': 41.988197, 'KBr': 119.018005, 'KCl': 74.555,
      'CaCl2': 92.45134, 'MgCl2': 95.218, 'SrCl2': 158.526}

K = dict(u='K', punit='kPa  ')
F = dict(u='F', punit='psia ')

def start(units, codes, fracs=None):
    s = "\n%d\nN\n%d\n%s\n" % (1 if units == 'F' else 2, len(codes), ' '.join(map(str, codes)))
    if fracs: s += ''.join('%s\n' % f for f in fracs)
    return s + "1\n"

def plain_pressure(units, codes, fracs, t):
    c = Case('probe', start(units, codes, fracs) + "1\n%s\n\n\n\nN\n6\ny\n" % t)
    m = re.search(r"Equilibrium PRESSURE : (.{11})", c.out)
    return float(m.group(1))

def inhibited_pressure(units, codes, keys, t):
    """The pressure of a prediction with the inhibitor chosen by keys (the
    answers of the inhibitor selection, e.g. "1\n10\n" for 10 wt% methanol)."""
    c = Case('probe', start(units, codes) + "2\n%s%s\n\n\n\nN\n6\ny\n" % (keys, t))
    m = re.search(r"Equilibrium PRESSURE : (.{11})", c.out)
    return float(m.group(1))

only = sys.argv[2:]
def want(n): return not only or n in only

# 1. Pure methane at the ice point, kelvin and kPa.
if want('predict_methane_kelvin'):
    c = Case('predict_methane_kelvin', start('K', [1]) + "1\n273.15\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + temp('K'))
    c.result(TITLES[(1, '=')], 0, '', 273.15, 'K', (2500, 2800), 'kPa  ', 1, ['Methane'], [1.0], 1)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 2. A lean natural gas in Fahrenheit and psia: both structures, the lower reported.
if want('predict_gas_fahrenheit'):
    c = Case('predict_gas_fahrenheit', start('F', [1, 2, 3], ['0.9', '0.06', '0.04']) + "1\n40\n\n\nN\n6\ny\n")
    c.startup(['Methane', 'Ethane', 'Propane']); c.add(PREDMENU + temp('F'))
    # Gas of 4 % propane: structure II, near 1.5 to 2 MPa at 4.4 C (about 150-400 psia).
    c.result(TITLES[(1, '>')], 0, '', 40.0, 'F', (150, 400), 'psia ', 2, ['Methane', 'Ethane', 'Propane'],
             [0.9, 0.06, 0.04], 1)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 3. Pure propane: structure II alone.
if want('predict_propane'):
    c = Case('predict_propane', start('K', [3]) + "1\n273.15\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + temp('K'))
    # Propane hydrate at 273.15 K: 0.15-0.20 MPa (measured about 0.17 MPa).
    c.result(TITLES[(1, '=')], 0, '', 273.15, 'K', (150, 200), 'kPa  ', 2, ['Propane'], [1.0], 1)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 4. Below the ice point: ice titles.
if want('predict_methane_ice'):
    c = Case('predict_methane_ice', start('K', [1]) + "1\n260\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + temp('K'))
    # Methane hydrate on ice at 260 K: about 1.5-1.8 MPa measured.
    c.result(TITLES[(1, '<')], 0, '', 260.0, 'K', (1400, 1900), 'kPa  ', 1, ['Methane'], [1.0], 1)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 5. Around the ice point, by the same-composition repeat; then back to the main menu.
if want('predict_ice_point_titles'):
    c = Case('predict_ice_point_titles', start('K', [1]) + "1\n273.14\n\n\ny\n273.15\n\n\nY\n273.16\n\n\nN\n5\n6\ny\n")
    c.startup(); c.add(PREDMENU + temp('K'))
    p1, _ = c.result(TITLES[(1, '<')], 0, '', 273.14, 'K', (2500, 2800), 'kPa  ', 1, ['Methane'], [1.0], 1)
    c.add(SAME + temp('K'))
    p2, _ = c.result(TITLES[(1, '=')], 0, '', 273.15, 'K', (2500, 2800), 'kPa  ', 1, ['Methane'], [1.0], 1)
    c.add(SAME + temp('K'))
    p3, _ = c.result(TITLES[(1, '>')], 0, '', 273.16, 'K', (2500, 2800), 'kPa  ', 1, ['Methane'], [1.0], 1)
    assert p1 <= p2 <= p3, (p1, p2, p3)
    c.add(SAME + PREDMENU + MAINMENU + QUIT + END); c.write()

# 6. The range warning: n asks the temperature again, y computes at the value typed.
if want('predict_range_warning'):
    c = Case('predict_range_warning', start('K', [1]) + "1\n330.01\nn\n139.99\nmaybe\ny\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + temp('K'))
    c.add(warning(330.01, 'K', 140.0, 330.0) + temp('K'))
    c.add(warning(139.99, 'K', 140.0, 330.0) + warning(139.99, 'K', 140.0, 330.0))
    # Far outside the data: only a loose sanity band (ice-hydrate line
    # extrapolated from 1.7 MPa at 260 K with about 2400 K for dH/R gives 0.6 kPa).
    c.result(TITLES[(1, '<')], 0, '', 139.99, 'K', (0.05, 20), 'kPa  ', 1, ['Methane'], [1.0], 1)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 6b. Range warning in Fahrenheit: the bounds print as -207.67 and 134.33.
if want('predict_range_fahrenheit'):
    c = Case('predict_range_fahrenheit', start('F', [1]) + "1\n-250\nN\n150\nn\n\n")
    c.startup(); c.add(PREDMENU + temp('F'))
    c.add(warning(-250.0, 'F', -207.67, 134.33) + temp('F') + warning(150.0, 'F', -207.67, 134.33) + temp('F'))
    c.write()

# 7. n-Pentane alone enters no cage: the no-convergence notice, results all the same.
if want('predict_no_convergence'):
    c = Case('predict_no_convergence', start('K', [9]) + "1\n280\n\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + temp('K') + NOTICE)
    c.result(TITLES[(0, '>')], 0, '', 280.0, 'K', (0, 1e9), 'kPa  ', 1, ['n-Pentane'], [1.0], 0, empty=True)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 8. Units changed inside the prediction menu.
if want('predict_units_change'):
    c = Case('predict_units_change', start('K', [1]) + "4\n1\n1\n32\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU)
    i = c.out.find(PREDMENU, len(c.exp))
    assert i > 0
    c.add(c.out[len(c.exp):i] + PREDMENU + temp('F'))  # the units screen, as the program shows it
    # 32 F is (32 + 459.67)/1.8 = 273.15002 K in float, just above the ice
    # point: the liquid-water title and the pressure of 273.15 K (2635.565
    # kPa) in psia (x 14.696/101.325 = 382.25).
    c.result(TITLES[(1, '>')], 0, '', 32.0, 'F', (2600 * 14.696 / 101.325, 2670 * 14.696 / 101.325), 'psia ', 1,
             ['Methane'], [1.0], 1)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

def mixture(names, x):
    """Mole fractions x within the mixture -> weight fractions from the molar masses."""
    m = [xi * MW[n] for n, xi in zip(names, x)]
    return [mi / sum(m) for mi in m]
def mixture_w(names, w):
    n_ = [wi / MW[n] for n, wi in zip(names, w)]
    return [ni / sum(n_) for ni in n_]

# 9. Methanol above 50 wt% is held at 50 wt%.
if want('methanol_sixty'):
    p0 = plain_pressure('K', [1], None, 250)
    c = Case('methanol_sixty', start('K', [1]) + "2\n1\n60\n250\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + selection('NaCl') + MEOH + temp('K'))
    # 50 wt% methanol freezes at 273.14 - 0.5*(54.25 + 0.5*(119.96 + 0.5*(150.67*0.5 - 96.18)))
    # = 218.63 K: 250 K is above it. The inhibitor raises the pressure above that without it.
    c.result(TITLES[(1, '>')], 1, "\n  Inhibitor :50.000 wt% Methanol\n", 250.0, 'K', (p0 * 1.5, 1e6), 'kPa  ', 1,
             ['Methane'], [1.0], 1, xaqmax=0.05)
    c.notes.append('without inhibitor %.3f' % p0)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 10. The same-composition repeat keeps the methanol.
if want('methanol_repeat'):
    p0 = plain_pressure('K', [1], None, 270)
    p1 = plain_pressure('K', [1], None, 275)
    c = Case('methanol_repeat', start('K', [1]) + "2\n1\n20\n270\n\n\ny\n275\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + selection('NaCl') + MEOH + temp('K'))
    # 20 wt% methanol freezes at 273.14 - 0.2*(54.25 + 0.2*(119.96 + 0.2*(150.67*0.2 - 96.18)))
    # = 257.8 K.
    lines = "\n  Inhibitor :20.000 wt% Methanol\n"
    a, _ = c.result(TITLES[(1, '>')], 1, lines, 270.0, 'K', (p0 * 1.3, 1e6), 'kPa  ', 1, ['Methane'], [1.0], 1)
    c.add(SAME + temp('K'))
    b, _ = c.result(TITLES[(1, '>')], 1, lines, 275.0, 'K', (p1 * 1.3, 1e6), 'kPa  ', 1, ['Methane'], [1.0], 1)
    assert a < b
    c.notes.append('without inhibitor %.3f, %.3f' % (p0, p1))
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 11. Negative or malformed amounts are read again, without the prompt.
if want('inhibitor_negative_amounts'):
    c = Case('inhibitor_negative_amounts', start('K', [1]) + "2\n3\n-10\nten\n10\n-3\n3\n")
    c.startup(); c.add(PREDMENU + selection('NaCl') + MEOH + SALT + temp('K'))
    c.write()

# 12. Salt count out of range.
if want('salt_count_refused'):
    c = Case('salt_count_refused', start('K', [1]) + "2\n4\n9\n\n0\n\n-1\n\n1\n1\n5\n6\ny\n")
    c.startup(); c.add(PREDMENU + selection('NaCl') + (COUNT + SORRY) * 3 + COUNT + LIST + selection('NaCl'))
    c.add(PREDMENU + QUIT + END); c.write()

# 13. Salt codes outside 1-8.
if want('salt_codes_invalid'):
    c = Case('salt_codes_invalid', start('K', [1]) + "2\n4\n2\n1 9\n\n1\n1\n5\n6\ny\n")
    c.startup(); c.add(PREDMENU + selection('NaCl') + COUNT + LIST + INVALID + COUNT + LIST + selection('NaCl'))
    c.add(PREDMENU + QUIT + END); c.write()

# 14. A single KCl brine and a prediction with it.
if want('salt_single_kcl'):
    p0 = plain_pressure('K', [1], None, 275)
    c = Case('salt_single_kcl', start('K', [1]) + "2\n4\n1\n5\n2\n5\n275\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + selection('NaCl') + COUNT + LIST + selection('KCl') + SALT + temp('K'))
    c.result(TITLES[(1, '>')], 1, "\n  Inhibitor : 5.000 wt% KCl       \n", 275.0, 'K', (p0 * 1.05, p0 * 1.6), 'kPa  ', 1,
             ['Methane'], [1.0], 1)
    c.notes.append('without inhibitor %.3f' % p0)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 15. Two salts, weight basis 0.5/0.5: no sum message.
if want('salt_two_weight'):
    c = Case('salt_two_weight', start('K', [1]) + "2\n4\n2\n1 5\nW\n0.5\n0.5\n5\n6\ny\n")
    c.startup()
    x = mixture_w(['NaCl', 'KCl'], [0.5, 0.5])
    c.add(PREDMENU + selection('NaCl') + COUNT + LIST + BASIS + frachead(True) + fracprompt(True, 'NaCl') +
          fracprompt(True, 'KCl') + selection('Mixed Salt', saltblock([('NaCl', x[0], 0.5), ('KCl', x[1], 0.5)])))
    c.add(PREDMENU + QUIT + END); c.write()

# 16. Two salts, mole basis 0.6/0.6: the sum 1.20, normalised to 0.5/0.5.
if want('salt_two_mole_normalised'):
    c = Case('salt_two_mole_normalised', start('K', [1]) + "2\n4\n2\n1 5\nM\n0.6\n0.6\nN\n5\n6\ny\n")
    c.startup()
    w = mixture(['NaCl', 'KCl'], [0.5, 0.5])
    c.add(PREDMENU + selection('NaCl') + COUNT + LIST + BASIS + frachead(False) + fracprompt(False, 'NaCl') +
          fracprompt(False, 'KCl') + summsg(1.2) +
          selection('Mixed Salt', saltblock([('NaCl', 0.5, w[0]), ('KCl', 0.5, w[1])])))
    c.add(PREDMENU + QUIT + END); c.write()

# 17. 0.3/0.3/0.4 on the mole basis: the sum is not exactly one, so the message shows 1.00.
if want('salt_three_mole_sum'):
    c = Case('salt_three_mole_sum', start('K', [1]) + "2\n4\n3\n1 5 6\nm\n0.3\n0.3\n0.4\nn\n5\n6\ny\n")
    c.startup()
    w = mixture(['NaCl', 'KCl', 'CaCl2'], [0.3, 0.3, 0.4])
    c.add(PREDMENU + selection('NaCl') + COUNT + LIST + BASIS + frachead(False) + fracprompt(False, 'NaCl') +
          fracprompt(False, 'KCl') + fracprompt(False, 'CaCl2') + summsg(1.0) +
          selection('Mixed Salt', saltblock([('NaCl', 0.3, w[0]), ('KCl', 0.3, w[1]), ('CaCl2', 0.4, w[2])])))
    c.add(PREDMENU + QUIT + END); c.write()

# 18. Re-input after the sum message goes back to the basis question.
if want('salt_sum_reinput'):
    c = Case('salt_sum_reinput', start('K', [1]) + "2\n4\n2\n7 8\nM\n0.6\n0.6\nq\ny\nw\n0.25\n0.75\n5\n6\ny\n")
    c.startup()
    x = mixture_w(['MgCl2', 'SrCl2'], [0.25, 0.75])
    c.add(PREDMENU + selection('NaCl') + COUNT + LIST + BASIS + frachead(False) + fracprompt(False, 'MgCl2') +
          fracprompt(False, 'SrCl2') + summsg(1.2) + BASIS + frachead(True) + fracprompt(True, 'MgCl2') +
          fracprompt(True, 'SrCl2') +
          selection('Mixed Salt', saltblock([('MgCl2', x[0], 0.25), ('SrCl2', x[1], 0.75)])))
    c.add(PREDMENU + QUIT + END); c.write()

# 19. A prediction with a two-salt brine: the mixed-salt block on the result screen.
if want('salt_mixture_predict'):
    p0 = plain_pressure('K', [1], None, 275)
    c = Case('salt_mixture_predict', start('K', [1]) + "2\n4\n2\n1 6\nM\n0.5\n0.5\n2\n5\n275\n\n\nN\n6\ny\n")
    c.startup()
    w = mixture(['NaCl', 'CaCl2'], [0.5, 0.5])
    block = saltblock([('NaCl', 0.5, w[0]), ('CaCl2', 0.5, w[1])])
    c.add(PREDMENU + selection('NaCl') + COUNT + LIST + BASIS + frachead(False) + fracprompt(False, 'NaCl') +
          fracprompt(False, 'CaCl2') + selection('Mixed Salt', block) + SALT + temp('K'))
    c.result(TITLES[(1, '>')], 1, "\n  Inhibitor : 5.000 wt% Mixed Salt\n" + block, 275.0, 'K', (p0 * 1.05, p0 * 1.6),
             'kPa  ', 1, ['Methane'], [1.0], 1)
    c.notes.append('without inhibitor %.3f' % p0)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 20. Methanol with salt.
if want('inhibitor_methanol_salt'):
    p0 = plain_pressure('K', [1], None, 270)
    # Each inhibitor alone: together they lower the activity of water more
    # than either, so the pressure lies above both.
    pm = inhibited_pressure('K', [1], "1\n10\n", 270)
    ps = inhibited_pressure('K', [1], "2\n5\n", 270)
    c = Case('inhibitor_methanol_salt', start('K', [1]) + "2\n3\n10\n5\n270\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + selection('NaCl') + MEOH + SALT + temp('K'))
    # Ice points: 10 wt% methanol 266.60 K, 5 wt% NaCl about 270.1 K; together about 263.6 K.
    c.result(TITLES[(1, '>')], 1, "\n  Inhibitors :10.000 wt% MeOH &  5.000 wt% NaCl      \n", 270.0, 'K',
             (max(p0 * 1.3, pm, ps), 1e6), 'kPa  ', 1, ['Methane'], [1.0], 1)
    c.notes.append('without inhibitor %.3f, methanol alone %.3f, salt alone %.3f' % (p0, pm, ps))
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 21. A brine of 0 wt%: named against the ice point of pure water.
if want('salt_zero_percent'):
    c = Case('salt_zero_percent', start('K', [1]) + "2\n2\n0\n273.15\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + selection('NaCl') + SALT + temp('K'))
    c.result(TITLES[(1, '=')], 1, "\n  Inhibitor : 0.000 wt% NaCl      \n", 273.15, 'K', (2500, 2800), 'kPa  ', 1,
             ['Methane'], [1.0], 1)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 22. Leaving the prediction menu resets the salt to NaCl.
if want('salt_reset_on_leaving'):
    c = Case('salt_reset_on_leaving', start('K', [1]) + "2\n4\n1\n8\n5\n5\n1\n2\n5\n6\ny\n")
    c.startup()
    c.add(PREDMENU + selection('NaCl') + COUNT + LIST + selection('SrCl2') + PREDMENU + MAINMENU + PREDMENU +
          selection('NaCl') + PREDMENU + QUIT + END)
    c.write()

# 23. End of input at the temperature prompt.
if want('predict_end_of_input'):
    c = Case('predict_end_of_input', start('K', [1]) + "1\n")
    c.startup(); c.add(PREDMENU + temp('K'))
    assert c.err == "meldon: cannot read the temperature\n" and c.status == 1
    c.write()

# 24. Carbon dioxide above its upper quadruple point (285.3 K): liquid only.
if want('result_co2_liquid'):
    c = Case('result_co2_liquid', start('K', [8]) + "1\n286\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + temp('K'))
    # Above the quadruple point (about 283 K and 4.5 MPa) the Lw-H-Lhc line
    # of carbon dioxide climbs steeply: tens of MPa within 3 K.
    c.result(TITLES[(0, '>')], 0, '', 286.0, 'K', (8000, 60000), 'kPa  ', 1, ['Carbon Dioxide'], [1.0], 0,
             xaqmax=0.05)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 25. A gas with condensate: vapour and hydrocarbon liquid.
if want('result_condensate'):
    c = Case('result_condensate', start('K', [1, 2, 3, 5, 12], ['0.7', '0.1', '0.05', '0.05', '0.1']) +
             "1\n285\n\n\nN\n6\ny\n")
    c.startup(['Methane', 'Ethane', 'Propane', 'n-Butane', 'Heptane']); c.add(PREDMENU + temp('K'))
    # Structure II of a propane-bearing gas at 285 K: a few MPa.
    _, table = c.result(TITLES[(2, '>')], 0, '', 285.0, 'K', (1500, 6000), 'kPa  ', 2,
                        ['Methane', 'Ethane', 'Propane', 'n-Butane', 'Heptane'], [0.7, 0.1, 0.05, 0.05, 0.1], 2)
    # Heptane enters no cage; the feed lies between vapour and liquid.
    assert table[4][4] == 0.0
    for r in table:
        assert min(r[2], r[3]) - 1e-4 <= r[0] <= max(r[2], r[3]) + 1e-4, r
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 26. Pure decane: shown as vapour whatever the flash found; it forms no hydrate.
if want('result_decane_vapour'):
    c = Case('result_decane_vapour', start('K', [15]) + "1\n280\n\n\n\nN\n6\ny\n")
    c.startup(); c.add(PREDMENU + temp('K') + NOTICE)
    c.result(TITLES[(1, '>')], 0, '', 280.0, 'K', (0, 1e9), 'kPa  ', 2, ['Decane'], [1.0], 1, empty=True)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 27. Carbon dioxide with 10 % methane at 276.5 K: structure I converges near
# 1.9 MPa; the structure II search stops at the evaluation limit near 58 atm,
# where the gas starts to condense. Structure I is reported without a notice,
# and the phases shown are those at its pressure: vapour only, and a water
# phase saturated by Henry's law at about 1.9 MPa.
if want('predict_structure_two_fails'):
    c = Case('predict_structure_two_fails', start('K', [8, 1], ['0.9', '0.1']) + "1\n276.5\n\n\nN\n6\ny\n")
    c.startup(['Carbon Dioxide', 'Methane']); c.add(PREDMENU + temp('K'))
    # Carbon dioxide hydrate at 276.5 K: about 1.85 MPa measured; the methane
    # raises it a little.
    p, table = c.result(TITLES[(1, '>')], 0, '', 276.5, 'K', (1700, 2200), 'kPa  ', 1,
                        ['Carbon Dioxide', 'Methane'], [0.9, 0.1], 1, xaqmax=0.03)
    # Henry's law with the partial pressure as fugacity (an overstatement by
    # the fugacity coefficient, about 0.9): carbon dioxide 0.034 mol/(kg bar)
    # at 298.15 K with d ln kH/d(1/T) = 2400 K, methane 0.0014 and 1600 K.
    def henry(kh, dlnk, t, f):
        m = kh * math.exp(dlnk * (1 / t - 1 / 298.15)) * f
        return m / (1000 / 18.015 + m)
    pbar = p / 100.0
    co2, ch4 = henry(0.034, 2400, 276.5, 0.9 * pbar), henry(0.0014, 1600, 276.5, 0.1 * pbar)
    assert 0.75 * co2 - 5e-5 <= table[0][1] <= 1.05 * co2 + 5e-5, (table[0][1], co2)
    assert table[1][1] <= round(1.05 * ch4, 4) + 5e-5, (table[1][1], ch4)
    c.notes.append('water: CO2 %.4f (Henry %.4f), CH4 %.4f (Henry %.5f)' % (table[0][1], co2, table[1][1], ch4))
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# The fluid phases a result names. A mixture's two hydrocarbon phases are one
# phase when their mole fractions agree within 0.02; one fluid phase is the
# gas above the pseudo-critical temperature of the feed by Kay's rule (sum of
# z_i Tc_i; a dense lean gas is still the gas), and below it the liquid or the
# vapour by its density. Critical temperatures of the component table, K.
TC = {1: 190.6, 2: 305.88, 3: 369.8, 4: 409.07, 5: 423.92, 6: 373.2, 7: 126.2, 8: 304.2}
def kay(codes, fracs):
    return sum(TC[c] * float(z) for c, z in zip(codes, fracs))

# 28. A lean gas at 20 C: its flash splits into two equal phases (methane
# 0.8999 against 0.9000, the trivial solution of the Rachford-Rice iteration),
# which is one phase: far above the pseudo-critical temperature (204.8 K) the
# dense gas is the gas, THREE-PHASE (Lw-H-V) with the feed as the vapour.
if want('result_lean_gas_one_phase'):
    codes = [1, 2, 3, 4, 5, 8]
    fracs = ['0.90', '0.06', '0.025', '0.005', '0.005', '0.005']
    names = ['Methane', 'Ethane', 'Propane', 'i-Butane', 'n-Butane', 'Carbon Dioxide']
    t = 293.15
    assert t > kay(codes, fracs) + 50, kay(codes, fracs)
    c = Case('result_lean_gas_one_phase', start('K', codes, fracs) + "1\n%s\n\n\nN\n6\ny\n" % t)
    c.startup(names); c.add(PREDMENU + temp('K'))
    # Structure II of a lean natural gas at 20 C: about 10 MPa (natural gases
    # of this gravity form hydrates at 8 to 13 MPa at 293 K).
    c.result(TITLES[(1, '>')], 0, '', t, 'K', (8000, 13000), 'kPa  ', 2, names, [float(z) for z in fracs], 1)
    c.add(SAME + PREDMENU + QUIT + END); c.write()

# 29. A natural gas with 1 % each of n-pentane and n-hexane at 280 K: the
# flash of the pressure search stops at two equal phases although the gas
# drops a little condensate there, which the stability test finds: still
# FOUR-PHASE (Lw-H-V-Lhc), with the vapour and the liquid of that split.
if want('result_condensate_split_missed'):
    codes = [1, 2, 3, 4, 5, 6, 7, 8, 9, 11]
    fracs = ['0.8', '0.07', '0.04', '0.01', '0.01', '0.01', '0.02', '0.02', '0.01', '0.01']
    # The names of the feed entry, and those of the result tables.
    entry = ['Methane', 'Ethane', 'Propane', 'i-Butane', 'n-Butane', 'Hydrogen Sulfide', 'Nitrogen',
             'Carbon Dioxide', 'n-Pentane', 'Hexane']
    names = ['Methane', 'Ethane', 'Propane', 'i-Butane', 'n-Butane', 'Hydrogen-Sulfide', 'Nitrogen',
             'Carbon Dioxide', 'n-Pentane', 'n-Hexane']
    c = Case('result_condensate_split_missed', start('K', codes, fracs) + "1\n280\n\n\nN\n6\ny\n")
    c.startup(entry); c.add(PREDMENU + temp('K'))
    # Structure II of a natural gas with 4 % propane at 280 K: 1-2 MPa.
    _, table = c.result(TITLES[(2, '>')], 0, '', 280.0, 'K', (1000, 2000), 'kPa  ', 2, names,
                        [float(z) for z in fracs], 2, xaqmax=0.01)
    # Two distinct phases, the feed between them in every component, the
    # pentane and hexane gathered in the liquid.
    for r in table:
        assert min(r[2], r[3]) - 1e-4 <= r[0] <= max(r[2], r[3]) + 1e-4, r
    assert table[8][3] > 5 * table[8][2] and table[9][3] > 5 * table[9][2], table
    c.add(SAME + PREDMENU + QUIT + END); c.write()
