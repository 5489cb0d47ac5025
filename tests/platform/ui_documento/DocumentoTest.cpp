// Registry numbers: the check digits of each kind against numbers worked by
// their public rules, the formatted text, and the edit whose F5 walks the
// masks keeping what was typed.

#include "platform/rtl/TCNPJ_CPF_CEI_CAEPF_QZM.h"
#include "platform/ui/TEdit_CNPJ_CPF_QZM.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

using D = TCNPJ_CPF_CEI_CAEPF_QZM;

struct Numero {
    const char *texto;
    TTipoDocumento_QZM tipo;
    bool valido;
};

TEST(DocumentoTest, CheckDigitsOfEveryKind)
{
    const Numero numeros[] = {
        {"529.982.247-25", tdCPF, true},
        {"11144477735", tdCPF, true},
        {"529.982.247-24", tdCPF, false},
        {"111.111.111-11", tdCPF, false},      // one digit repeated
        {"5299822472", tdCPF, false},          // short
        {"11.222.333/0001-81", tdCNPJ, true},
        {"00.000.000/0001-91", tdCNPJ, true},
        {"11.222.333/0001-80", tdCNPJ, false},
        {"11.222.33344/46", tdCEI, true},      // sum's tens and units: 14
        {"12.345.67890/10", tdCEI, true},      // check digit 0
        {"11.222.33344/45", tdCEI, false},
        {"293.118.610/001-84", tdCAEPF, true}, // a CNPJ's 72 plus 12
        {"123.456.789/001-00", tdCAEPF, true}, // 88 plus 12 wraps to 00
        {"293.118.610/001-85", tdCAEPF, false},
        {"0001234-86.2015.8.26.0100", tdNumeroProcesso, true},
        {"5000123-97.2024.4.03.7000", tdNumeroProcesso, true},
        {"0001234-87.2015.8.26.0100", tdNumeroProcesso, false},
    };
    for (const Numero &n : numeros) {
        const QString t = QString::fromUtf8(n.texto);
        SCOPED_TRACE(n.texto);
        EXPECT_EQ(D::GetDocumento_OK(t, n.tipo), n.valido);
        TTipoDocumento_QZM achado = tdNumeroCCP;
        EXPECT_EQ(D::GetTipo(t, achado), n.valido);
        if (n.valido) {
            EXPECT_EQ(achado, n.tipo);
            // The formatted text is the one written above, whatever came in.
            EXPECT_EQ(D::GetMascara_CCNPJ_CCPF_CCEI_CAEPF(D::GetSohNumeros(t)), D::Formata(t, n.tipo));
        } else {
            EXPECT_EQ(D::GetMascara_CCNPJ_CCPF_CCEI_CAEPF(t), t);
        }
    }
    // A CNPJ never passes as a CAEPF nor the other way round: the same
    // twelve digits with the CNPJ's check digits are a CNPJ.
    EXPECT_TRUE(D::GetCNPJ_OK(QStringLiteral("293.118.610/001-72")));
    EXPECT_FALSE(D::GetCAEPF_OK(QStringLiteral("293.118.610/001-72")));
    EXPECT_FALSE(D::GetCAEPF_OK(QStringLiteral("11222333000181")));
    EXPECT_FALSE(D::GetCNPJ_OK(QStringLiteral("29311861000184")));
    EXPECT_EQ(D::CompletaCAEPF(QStringLiteral("293118610001")), QStringLiteral("29311861000184"));
    EXPECT_EQ(D::CompletaCEI(QStringLiteral("1122233344")), QString());
}

TEST(DocumentoTest, FormattedTextKeepsTheMaskBlanks)
{
    EXPECT_EQ(D::Formata(QString(), tdCPF), QStringLiteral("   .   .   -"));
    EXPECT_EQ(D::Formata(QStringLiteral("5299"), tdCPF), QStringLiteral("529.9  .   -"));
    EXPECT_EQ(D::Formata(QStringLiteral("11222333000181"), tdCNPJ), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(D::Formata(QStringLiteral("29311861000184"), tdCAEPF), QStringLiteral("293.118.610/001-84"));
    EXPECT_EQ(D::Formata(QStringLiteral("  CCP-12/2024 "), tdNumeroCCP), QStringLiteral("CCP-12/2024"));
}

TEST(DocumentoTest, F5WalksTheMasksAndKeepsTheDigits)
{
    TEdit_CNPJ_CPF_QZM e;
    EXPECT_EQ(e.Tipo(), tdCPF);
    EXPECT_EQ(e.toolTip(), QStringLiteral("Digite um CPF|F5 - Muda a máscara (CNPJ/CPF/CEI/CAEPF/Número do processo/"
                                          "Número CCP)"));
    EXPECT_EQ(e.TextoComMascara(), QStringLiteral("   .   .   -"));
    EXPECT_TRUE(e.Vazio());
    EXPECT_FALSE(e.GetInconsistencia());
    QTest::keyClicks(&e, QStringLiteral("52998224725"));
    EXPECT_EQ(e.TextoComMascara(), QStringLiteral("529.982.247-25"));
    EXPECT_FALSE(e.GetInconsistencia());

    QSignalSpy tipos(&e, &TEdit_CNPJ_CPF_QZM::OnTipoAlterado);
    const TTipoDocumento_QZM ciclo[] = {tdCEI, tdCAEPF, tdNumeroProcesso, tdNumeroCCP, tdCNPJ, tdCPF};
    for (TTipoDocumento_QZM t : ciclo) {
        QTest::keyClick(&e, Qt::Key_F5);
        EXPECT_EQ(e.Tipo(), t) << D::Nome(t).toStdString();
    }
    EXPECT_EQ(tipos.count(), 6);
    // Back to CPF: the digits came through every mask.
    EXPECT_EQ(e.TextoComMascara(), QStringLiteral("529.982.247-25"));

    // The digits of a CPF are no CNPJ.
    e.SetTipo(tdCNPJ);
    EXPECT_EQ(e.TextoComMascara(), QStringLiteral("52.998.224/725 -"));
    EXPECT_TRUE(e.GetInconsistencia());
}

TEST(DocumentoTest, AnEditForCpfAndCnpjOnlyTogglesBetweenThem)
{
    TEdit_CNPJ_CPF_QZM e;
    e.SetTiposAceitos({tdCPF, tdCNPJ});
    for (TTipoDocumento_QZM t : {tdCNPJ, tdCPF, tdCNPJ}) {
        QTest::keyClick(&e, Qt::Key_F5);
        EXPECT_EQ(e.Tipo(), t);
    }

    // A number given takes its own mask when the edit accepts its kind.
    e.SetDocumento(QStringLiteral("11222333000181"));
    EXPECT_EQ(e.Tipo(), tdCNPJ);
    EXPECT_EQ(e.TextoComMascara(), QStringLiteral("11.222.333/0001-81"));
    e.SetDocumento(QStringLiteral("29311861000184"));   // a CAEPF: not accepted here
    EXPECT_EQ(e.Tipo(), tdCNPJ);
    EXPECT_TRUE(e.GetInconsistencia());
    e.clear();
    EXPECT_TRUE(e.Vazio());

    // Accepting no CPF moves the edit off it.
    TEdit_CNPJ_CPF_QZM f;
    f.SetTiposAceitos({tdCEI});
    EXPECT_EQ(f.Tipo(), tdCEI);
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(f.Tipo(), tdCEI);
}

} // namespace
