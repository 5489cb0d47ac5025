#pragma once
// The registry numbers a participant, a rural producer or a labour claim is
// known by: CNPJ (companies), CPF (people), CEI (the older social-security
// registration of works and employers), CAEPF (a person's economic
// activity, such as a rural producer's), the judicial process number and
// the number of a prior-conciliation commission (CCP). Each kind has its
// mask and, except the CCP number, its check digits.
//
// Texts may come formatted or not: only the digits count.

#include <QList>
#include <QString>

namespace zorv {

enum TTipoDocumento_QZM { tdCNPJ = 0, tdCPF = 1, tdCEI = 2, tdCAEPF = 3, tdNumeroProcesso = 4, tdNumeroCCP = 5 };

class TCNPJ_CPF_CEI_CAEPF_QZM {
public:
    // Every kind, in the order the document edit's F5 walks them.
    static const QList<TTipoDocumento_QZM> &Tipos();
    // "CNPJ", "CPF", "CEI", "CAEPF", "Número do processo", "Número CCP".
    static QString Nome(TTipoDocumento_QZM tipo);
    // The layout of the formatted number, each '9' a digit
    // ("99.999.999/9999-99"); empty for the CCP number, which is free text.
    static QString Mascara(TTipoDocumento_QZM tipo);
    // How many digits (CCP: characters) the kind holds.
    static int Tamanho(TTipoDocumento_QZM tipo);

    // Only the digits of a text.
    static QString GetSohNumeros(const QString &texto);
    // The same digits, as the producer's book compares its documents.
    static QString SemPontuacao(const QString &texto) { return GetSohNumeros(texto); }

    // Whether the number has the kind's length and check digits. A number
    // of one digit repeated is refused where the registry never issues one.
    static bool GetCNPJ_OK(const QString &texto);
    static bool GetCPF_OK(const QString &texto);
    static bool GetCEI_OK(const QString &texto);
    static bool GetCAEPF_OK(const QString &texto);
    static bool GetNumeroProcesso_OK(const QString &texto);
    // The check of the kind; the CCP number: not empty.
    static bool GetDocumento_OK(const QString &texto, TTipoDocumento_QZM tipo);

    // The whole number from its digits before the check digits (CNPJ and
    // CAEPF 12, CPF 9, CEI 11, process 18 without its two check digits in
    // the middle); empty when the base has not that many digits.
    static QString CompletaCNPJ(const QString &base);
    static QString CompletaCPF(const QString &base);
    static QString CompletaCEI(const QString &base);
    static QString CompletaCAEPF(const QString &base);
    static QString CompletaNumeroProcesso(const QString &base);

    // The digits laid over the kind's mask; a digit missing is a blank and
    // blanks at the end are dropped ("" -> "   .   .   -" for a CPF). The
    // CCP number is returned as typed, trimmed.
    static QString Formata(const QString &texto, TTipoDocumento_QZM tipo);

    // The kind of a valid number, judged on its digits: 11 a CPF, 12 a CEI,
    // 14 a CNPJ, else a CAEPF, 20 a process number; false when none fits.
    static bool GetTipo(const QString &texto, TTipoDocumento_QZM &tipo);
    // The number formatted after its kind (GetTipo); a text of no valid
    // kind comes back as it was.
    static QString GetMascara_CCNPJ_CCPF_CCEI_CAEPF(const QString &texto);
};

} // namespace zorv
